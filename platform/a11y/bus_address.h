// Whether a bus answers at its address, decided without waiting and without D-Bus: a connection
// to the address's socket is tried, and dropped at once. A bus whose socket is missing or refuses
// is not worth loading the module for.
#pragma once

#include <string>
#include <string_view>

namespace platform::a11y {

// True when a connection to one of the D-Bus `address`'s entries (separated by ';') is accepted
// at once: a unix socket by path= or abstract=. An entry of another transport counts as answering:
// only the bridge can tell.
bool address_answers(std::string_view address);

// The address that the bridge joins first: the accessibility bus's when named, else the session
// bus's, else the user's runtime bus socket; empty when there is none.
std::string named_bus_address();

}  // namespace platform::a11y
