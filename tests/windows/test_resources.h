// Ids of the Windows tests' own resources (test_resources.rc).
#pragma once

inline constexpr int kAsciiString = 7;
inline constexpr int kAccentedString = 8;
inline constexpr int kMissingString = 9;

inline constexpr int kTestDialog = 200;
inline constexpr int kTestBox = 300;
inline constexpr int kTestButton = 301;
