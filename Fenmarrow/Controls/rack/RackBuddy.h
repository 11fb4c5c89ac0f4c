// IRackBuddy: what the mixer rack asks of the multitrack view to line its strips up with the
// track rows: how many strips, a new strip page for a track, a strip's height and how far the
// tracks are scrolled.
#pragma once

#include "activex/PropertyPage.h"

struct IRackBuddy : IUnknown {
    static constexpr IID kIID = MakeGuid("F7061647-8D86-49F0-8996-08D2A9EB053A");
    // The timeline's track count.
    STDMETHOD(GetStripCount)(long* count) PURE;
    // Creates the track's property page (its class named by the track) with the track as its only
    // object.
    STDMETHOD(CreateStripPage)(long strip, IPropertyPage** page) PURE;
    // The track's height; a missing track leaves the value untouched.
    STDMETHOD(GetStripHeight)(long strip, long* height) PURE;
    // Sum of the heights of the tracks above the first visible one.
    STDMETHOD(GetScrollOffset)(long* offset) PURE;
};
SUITE_DEFINE_IID(IRackBuddy);
