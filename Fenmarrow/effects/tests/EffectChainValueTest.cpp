// The effect chain value: what the writer lays out, what the bounded reader accepts and where it
// stops (with the entry named), and the chain dialog's list and OK inside an undoable change.
#include "TestServers.h"
#include "EffectChainEditor.h"
#include "Effects.h"

#include "com/Com.h"
#include "core/Guid.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace fenmarrow;

namespace {

// Our four effects, made directly (no server registration needed).
HRESULT Create(const CLSID& clsid, IAudioEffect** effect) {
    ComPtr<IUnknown> made;
    if (clsid == audioengine::CLSID_EchoEffect)
        made = core::MakeCom<audioengine::CEchoEffect>()->GetUnknown();
    else if (clsid == audioengine::CLSID_ReverbEffect)
        made = core::MakeCom<audioengine::CReverbEffect>()->GetUnknown();
    else if (clsid == audioengine::CLSID_EqualizerEffect)
        made = core::MakeCom<audioengine::CEqualizerEffect>()->GetUnknown();
    else if (clsid == audioengine::CLSID_OptimizerEffect)
        made = core::MakeCom<audioengine::COptimizerEffect>()->GetUnknown();
    else
        return REGDB_E_CLASSNOTREG;
    return made->QueryInterface(uuidof<IAudioEffect>(), reinterpret_cast<void**>(effect));
}

void Put(std::vector<BYTE>& v, const void* p, std::size_t n) {
    const auto* b = static_cast<const BYTE*>(p);
    v.insert(v.end(), b, b + n);
}

// An entry with one of our settings blocks of `count` bytes (values of zero).
std::vector<BYTE> Entry(const CLSID& clsid, std::int32_t index, std::uint32_t count) {
    std::vector<BYTE> e;
    Put(e, &clsid, 16);
    Put(e, &index, 4);
    Put(e, &count, 4);
    const std::uint16_t version = 1;
    Put(e, &version, 2);
    e.resize(e.size() + (count >= 6 ? count - 6 : 0), 0);
    return e;
}

std::vector<BYTE> Value(const std::vector<std::vector<BYTE>>& entries, std::int64_t cut = 0) {
    std::vector<BYTE> v(4);
    for (const auto& e : entries)
        v.insert(v.end(), e.begin(), e.end());
    v.resize(std::size_t(std::int64_t(v.size()) - cut));
    const std::uint32_t total = std::uint32_t(v.size());
    std::memcpy(v.data(), &total, 4);
    return v;
}

const CLSID kEcho = kAvailableEffects[0].clsid;
const CLSID kOptimizer = kAvailableEffects[3].clsid;

} // namespace

TEST(EffectChainValue, ReaderKeepsTheEntriesBeforeTheFirstUnreadableOne) {
    struct Case {
        const char* what;
        std::vector<BYTE> value;
        std::size_t entries;
        int failedEntry;
        const char* errorPart;
    };
    const CLSID unknown = MakeGuid("01234567-89AB-CDEF-0123-456789ABCDEF");
    const Case cases[] = {
        {"empty chain", Value({}), 0, 0, nullptr},
        {"size 0", std::vector<BYTE>(4, 0), 0, 0, nullptr},
        {"two effects", Value({Entry(kEcho, 0, 18), Entry(kOptimizer, 3, 26)}), 2, 0, nullptr},
        {"unknown class second", Value({Entry(kEcho, 0, 18), Entry(unknown, 0, 18)}), 1, 2, "desconocida"},
        {"index 9", Value({Entry(kEcho, 9, 18)}), 0, 1, "índice 9"},
        {"index -1 second", Value({Entry(kEcho, 0, 18), Entry(kEcho, -1, 18)}), 1, 2, "índice -1"},
        {"entry shorter than class and index", Value({Entry(kEcho, 0, 18), std::vector<BYTE>(19, 1)}), 1, 2,
         "menos que su identificador"},
        {"settings cut short", Value({Entry(kEcho, 0, 18), Entry(kOptimizer, 3, 26)}, 5), 1, 2, "Optimizador"},
        {"settings count past the end", Value({Entry(kEcho, 0, 200)}, 180), 0, 1, "Eco"},
        {"size field past the bytes", [] {
             auto v = Value({Entry(kEcho, 0, 18)});
             v[0] += 1;
             return v;
         }(),
         0, 0, "declara"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChainRead r = ReadEffectChainValue(c.value.data(), c.value.size(), Create);
        EXPECT_EQ(r.entries.size(), c.entries);
        EXPECT_EQ(r.complete, c.errorPart == nullptr);
        EXPECT_EQ(r.failedEntry, c.failedEntry);
        if (c.errorPart) {
            EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
        }
        for (std::size_t i = 0; i < r.places.size(); ++i)
            EXPECT_LE(r.places[i].settingsOffset + r.places[i].settingsSize, c.value.size());
    }
    // Bytes after the total are not part of the chain.
    auto longer = Value({Entry(kEcho, 0, 18)});
    longer.resize(longer.size() + 7, 0xEE);
    EXPECT_TRUE(ReadEffectChainValue(longer.data(), longer.size(), Create).complete);
}

TEST(EffectChainValue, WriterLaysOutClassIndexAndSettingsPerEntry) {
    std::vector<EFFECTINFO> chain;
    for (int index : {0, 3, 0}) {
        EFFECTINFO e{kAvailableEffects[std::size_t(index)].clsid, nullptr, index};
        ASSERT_EQ(Create(e.clsid, e.effect.GetAddressOf()), S_OK);
        chain.push_back(e);
    }
    std::vector<BYTE> value;
    ASSERT_EQ(WriteEffectChainValue(chain, value), S_OK);
    ASSERT_EQ(value.size(), 4u + (20 + 18) + (20 + 26) + (20 + 18));
    std::uint32_t total = 0;
    std::memcpy(&total, value.data(), 4);
    EXPECT_EQ(total, value.size());
    EXPECT_EQ(std::memcmp(value.data() + 4, &kEcho, 16), 0);
    EXPECT_EQ(value[4 + 16], 0);
    EXPECT_EQ(std::memcmp(value.data() + 4 + 38, &kOptimizer, 16), 0);
    EXPECT_EQ(value[4 + 38 + 16], 3);
    ChainRead back = ReadEffectChainValue(value.data(), value.size(), Create);
    ASSERT_TRUE(back.complete) << back.error;
    ASSERT_EQ(back.entries.size(), 3u);
    EXPECT_EQ(back.entries[1].index, 3);

    std::vector<BYTE> empty;
    ASSERT_EQ(WriteEffectChainValue({}, empty), S_OK);
    EXPECT_EQ(empty, (std::vector<BYTE>{4, 0, 0, 0}));
}

class EffectChainEditorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(suitetest::RegisterServers({"libRavelin.so"}));
    }
    void SetUp() override {
        ASSERT_EQ(com::CreateInstance(CLSID_Timeline, timeline), S_OK);
        ASSERT_EQ(com::CreateInstance(CLSID_TimelineTrack, track), S_OK);
        timeline->AddTrack(0, track.Get());
    }
    void TearDown() override {
        if (timeline)
            timeline->Clear();
    }
    std::vector<BYTE> Stored() {
        std::vector<BYTE> v;
        GetEffectChainValue(track.Get(), v);
        return v;
    }
    ComPtr<ITimeline> timeline;
    ComPtr<ITimelineTrack> track;
};

TEST_F(EffectChainEditorTest, AddRemoveAndOkInsideOneChange) {
    {
        CEffectChainEditor untouched(track.Get(), Create);
        ASSERT_EQ(untouched.Commit(timeline.Get()), S_OK);
        EXPECT_EQ(Stored(), (std::vector<BYTE>{4, 0, 0, 0})); // OK on a track with no chain
    }
    CEffectChainEditor editor(track.Get(), Create);
    EXPECT_TRUE(editor.Add(0));
    EXPECT_TRUE(editor.Add(1));
    EXPECT_TRUE(editor.Add(0)); // twice, each with its own object
    EXPECT_FALSE(editor.Add(4));
    EXPECT_NE(editor.Effect(0), editor.Effect(2));
    EXPECT_TRUE(editor.Remove(1));
    EXPECT_FALSE(editor.Remove(5));
    ASSERT_EQ(editor.Chain().size(), 2u);
    ASSERT_EQ(editor.Commit(timeline.Get()), S_OK);
    ChainRead r = ReadEffectChainValue(Stored().data(), Stored().size(), Create);
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_EQ(r.entries[0].index, 0);
    EXPECT_EQ(r.entries[1].index, 0);
}

TEST_F(EffectChainEditorTest, UnreadableEntryIsNamedAndOkKeepsTheEntriesBefore) {
    const CLSID unknown = MakeGuid("01234567-89AB-CDEF-0123-456789ABCDEF");
    auto bad = Value({Entry(kEcho, 0, 18), Entry(unknown, 0, 18), Entry(kOptimizer, 3, 26)});
    SetEffectChainValue(track.Get(), bad);
    CEffectChainEditor editor(track.Get(), Create);
    EXPECT_NE(editor.ReadError().find("efecto 2"), std::string::npos) << editor.ReadError();
    ASSERT_EQ(editor.Chain().size(), 1u);
    EXPECT_EQ(Stored(), bad); // nothing changes before OK
    ASSERT_EQ(editor.Commit(timeline.Get()), S_OK);
    EXPECT_EQ(Stored().size(), 4u + 20 + 18);
    EXPECT_EQ(ReadEffectChainValue(Stored().data(), Stored().size(), Create).entries.size(), 1u);
}
