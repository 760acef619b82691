// Gives events to the program that runs on a headless display. Surfaces and controls are looked up
// when an event is given, as a person aims at what the screen shows at that moment; keys and text
// given while no surface has the focus go to another program and are dropped.
#pragma once

#include <bitset>
#include <vector>

#include "tests/robustness/input_event.h"
#include "tests/support/headless_driver.h"

namespace robustness {

class Driver {
public:
    explicit Driver(test::HeadlessDriver& display) : display_(display) {}

    void Perform(Event const& event);
    // Drops a hold whose sleep or present has not come.
    void Disarm();
    // Every byte of text that has been typed, into whatever had the focus.
    std::bitset<256> const& Typed() const { return typed_; }
    // Whether the board, enabled, was given a close request as part of input around a hold
    // (During) since the last Disarm: the desktop's close, which ends a hold at once.
    bool ClosedAroundAHold() const { return closed_around_hold_; }

private:
    void Perform(ClickControl const& e);
    void Perform(ClickAt const& e);
    void Perform(Type const& e);
    void Perform(Key const& e);
    void Perform(Space const& e);
    void Perform(SystemMenu const& e);
    void Perform(FocusOut const& e);
    void Perform(FocusIn const& e);
    void Perform(Minimise const& e);
    void Perform(Restore const& e);
    void Perform(Close const& e);
    void Perform(During const& e);

    platform::SurfaceId Resolve(Target target) const;
    platform::SurfaceId Board() const;
    bool HasFocus() const { return display_.active() != platform::kNoSurface; }
    void TypeText(std::string const& text);
    void ArmHold();

    test::HeadlessDriver& display_;
    std::bitset<256> typed_;
    Trigger trigger_ = Trigger::sleep;
    int remaining_ = 0;
    std::vector<Event> later_;
    bool in_during_ = false;
    bool closed_around_hold_ = false;
};

}  // namespace robustness
