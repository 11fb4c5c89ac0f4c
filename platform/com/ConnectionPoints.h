// Connection points: how an object's events reach the sinks that subscribed to them
// (IConnectionPointContainer, IConnectionPoint and their enumerators). Interfaces only; the
// helpers are in ConnectionPoint.h.
#pragma once

#include "core/Unknown.h"

struct CONNECTDATA {
    IUnknown* pUnk = nullptr; // AddRef'ed for the receiver of an enumeration
    DWORD dwCookie = 0;
};

struct IConnectionPointContainer;

struct IEnumConnections : IUnknown {
    static constexpr IID kIID = MakeGuid("B196B287-BAB4-101A-B69C-00AA00341D07");
    STDMETHOD(Next)(ULONG count, CONNECTDATA* out, ULONG* fetched) PURE;
    STDMETHOD(Skip)(ULONG count) PURE;
    STDMETHOD(Reset)() PURE;
    STDMETHOD(Clone)(IEnumConnections** out) PURE;
};
SUITE_DEFINE_IID(IEnumConnections);

struct IConnectionPoint : IUnknown {
    static constexpr IID kIID = MakeGuid("B196B286-BAB4-101A-B69C-00AA00341D07");
    STDMETHOD(GetConnectionInterface)(IID* iid) PURE;
    STDMETHOD(GetConnectionPointContainer)(IConnectionPointContainer** out) PURE;
    // CONNECT_E_CANNOTCONNECT when the sink does not answer the event interface.
    STDMETHOD(Advise)(IUnknown* sink, DWORD* cookie) PURE;
    // CONNECT_E_NOCONNECTION for an unknown cookie.
    STDMETHOD(Unadvise)(DWORD cookie) PURE;
    STDMETHOD(EnumConnections)(IEnumConnections** out) PURE;
};
SUITE_DEFINE_IID(IConnectionPoint);

struct IEnumConnectionPoints : IUnknown {
    static constexpr IID kIID = MakeGuid("B196B285-BAB4-101A-B69C-00AA00341D07");
    STDMETHOD(Next)(ULONG count, IConnectionPoint** out, ULONG* fetched) PURE;
    STDMETHOD(Skip)(ULONG count) PURE;
    STDMETHOD(Reset)() PURE;
    STDMETHOD(Clone)(IEnumConnectionPoints** out) PURE;
};
SUITE_DEFINE_IID(IEnumConnectionPoints);

struct IConnectionPointContainer : IUnknown {
    static constexpr IID kIID = MakeGuid("B196B284-BAB4-101A-B69C-00AA00341D07");
    STDMETHOD(EnumConnectionPoints)(IEnumConnectionPoints** out) PURE;
    // CONNECT_E_NOCONNECTION when the object has no connection point for that interface.
    STDMETHOD(FindConnectionPoint)(REFIID iid, IConnectionPoint** out) PURE;
};
SUITE_DEFINE_IID(IConnectionPointContainer);
