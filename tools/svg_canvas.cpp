/*
 * Builds an SVG document as text. The constructor puts the opening svg tag in m_sHead, each shape
 * appends one finished element to m_sBody, and Document joins the two with the closing tag without
 * changing either, so drawing can go on after it. Elements stand in the order of the calls, and
 * SVG paints later ones over earlier ones. A shape calls Open first, which leaves its tag
 * unfinished, then adds attributes, and ends the tag itself.
 */
#include "tools/svg_canvas.h"

#include <charconv>
#include <cstdio>

namespace {

// At most two decimals, without trailing zeros: "56", "60.5", "3.92".
std::string Number(double dValue) {
    char aBuffer[32];
    // to_chars ignores the locale, so the decimal separator is a point everywhere. It writes no
    // terminating null, hence the end taken from result.ptr.
    const std::to_chars_result result =
        std::to_chars(aBuffer, aBuffer + sizeof aBuffer, dValue, std::chars_format::fixed, 2);
    std::string sText(aBuffer, result.ptr);
    // The point stops the trimming, so zeros of the whole part survive: "60.50" becomes "60.5",
    // while "100.00" becomes "100." and then "100".
    sText.erase(sText.find_last_not_of('0') + 1);
    if (sText.back() == '.') {
        sText.pop_back();
    }
    // A small negative value such as -0.001 is rounded to "-0.00" and trimmed to "-0".
    return sText == "-0" ? "0" : sText;
}

std::string Hex(PictureColour colour) {
    char aBuffer[8];
    // Seven characters and the terminating null fill the buffer exactly; {34, 34, 34} gives
    // "#222222".
    std::snprintf(aBuffer, sizeof aBuffer, "#%02x%02x%02x", colour.r, colour.g, colour.b);
    return aBuffer;
}

std::string Escaped(std::string_view sText) {
    std::string sEscaped;
    for (char c : sText) {
        switch (c) {
            case '<':
                sEscaped += "&lt;";
                break;
            case '>':
                sEscaped += "&gt;";
                break;
            case '&':
                sEscaped += "&amp;";
                break;
            case '"':
                sEscaped += "&quot;";
                break;
            default:
                sEscaped += c;
        }
    }
    return sEscaped;
}

}  // namespace

CSvgCanvas::CSvgCanvas(int nWidth, int nHeight) {
    const std::string sWidth = std::to_string(nWidth);
    const std::string sHeight = std::to_string(nHeight);
    // The viewBox repeats the width and height, so one drawing unit is one pixel at the picture's
    // own size.
    m_sHead =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
        sWidth + "\" height=\"" + sHeight + "\" viewBox=\"0 0 " + sWidth + " " + sHeight +
        "\" font-family=\"DejaVu Sans, Liberation Sans, sans-serif\">\n";
}

void CSvgCanvas::Open(std::string_view sElement, std::string_view sClass) {
    m_sBody.append("<").append(sElement);
    Attribute("class", sClass);
}

void CSvgCanvas::Attribute(std::string_view sName, double dValue) {
    Attribute(sName, Number(dValue));
}

void CSvgCanvas::Attribute(std::string_view sName, std::string_view sValue) {
    // Only the value is escaped: element and attribute names go in unchanged and must be valid XML
    // names.
    m_sBody.append(" ").append(sName).append("=\"").append(Escaped(sValue)).append("\"");
}

void CSvgCanvas::PaintAttributes(const PicturePaint& paint) {
    // A missing fill has to be spelled out, because SVG fills shapes in black by default. A
    // missing stroke can be left out, as the default is none.
    Attribute("fill", paint.fill ? Hex(*paint.fill) : "none");
    if (paint.stroke) {
        Attribute("stroke", Hex(*paint.stroke));
        Attribute("stroke-width", paint.dStrokeWidth);
    }
}

void CSvgCanvas::Rectangle(std::string_view sClass, PicturePoint corner, double dWidth,
                           double dHeight, const PicturePaint& paint) {
    Open("rect", sClass);
    Attribute("x", corner.x);
    Attribute("y", corner.y);
    Attribute("width", dWidth);
    Attribute("height", dHeight);
    PaintAttributes(paint);
    m_sBody += "/>\n";
}

void CSvgCanvas::Circle(std::string_view sClass, PicturePoint centre, double dRadius,
                        const PicturePaint& paint) {
    Open("circle", sClass);
    Attribute("cx", centre.x);
    Attribute("cy", centre.y);
    Attribute("r", dRadius);
    PaintAttributes(paint);
    m_sBody += "/>\n";
}

void CSvgCanvas::Line(std::string_view sClass, PicturePoint from, PicturePoint to, double dWidth,
                      PictureColour colour) {
    Open("line", sClass);
    Attribute("x1", from.x);
    Attribute("y1", from.y);
    Attribute("x2", to.x);
    Attribute("y2", to.y);
    Attribute("stroke", Hex(colour));
    Attribute("stroke-width", dWidth);
    // Round ends reach half the line's width past each point, so two lines that share a point join
    // without a notch.
    Attribute("stroke-linecap", "round");
    m_sBody += "/>\n";
}

void CSvgCanvas::Text(std::string_view sClass, PicturePoint at, double dSize,
                      std::string_view sText, PictureColour colour) {
    Open("text", sClass);
    Attribute("x", at.x);
    Attribute("y", at.y);
    Attribute("font-size", dSize);
    // Makes at.x the middle of the text; at.y is its baseline.
    Attribute("text-anchor", "middle");
    Attribute("fill", Hex(colour));
    // The ">" ends the start tag, so all attributes must have been added before it.
    m_sBody.append(">").append(Escaped(sText)).append("</text>\n");
}

std::string CSvgCanvas::Document() const {
    return m_sHead + m_sBody + "</svg>\n";
}
