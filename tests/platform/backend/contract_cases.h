// The backend interface's contract (backend.h) as one table of calls, each either breaking one
// rule or keeping them at an edge, which every backend's tests run against that backend.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/backend.h"

namespace backend_contract {

// The backend under test and one live surface of width x height on it.
struct Subject {
    platform::Backend& backend;
    platform::SurfaceId live;
    int width;
    int height;
};

struct Case {
    std::string name;
    std::string operation;  // the operation that the error names
    bool breaks;            // false: a call at an edge that the contract allows
    std::function<void(Subject const&)> call;
};

std::vector<Case> const& cases();

// The case's name, for the names of the tests and for GoogleTest's messages.
std::string case_name(::testing::TestParamInfo<Case> const& info);
void PrintTo(Case const& c, std::ostream* out);

// Runs the case on `subject`: a broken rule throws std::logic_error naming `backend_name` and
// the operation, and leaves as many surfaces as before (`surface_count` counts them as the
// display sees them); an allowed call throws nothing. Either way the live surface still works.
void check(Case const& c, Subject const& subject, std::string_view backend_name,
           std::function<std::size_t()> const& surface_count);

}  // namespace backend_contract
