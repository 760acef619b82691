#pragma once

#include <string>

#include "tools/tour_drawing.h"

// The bytes of a picture file, or, when sError is not empty, why it could not be made.
struct PictureFile {
    std::string sBytes;
    std::string sError;
};

// The tour's picture of side nSide (kMinPictureSide..kMaxPictureSide) as a PNG file drawn by
// the platform's imaging (Cairo, or GDI and WIC on Windows), or as an SVG document.
PictureFile TourPng(const TourPath& path, int nSide);
std::string TourSvg(const TourPath& path, int nSide);
