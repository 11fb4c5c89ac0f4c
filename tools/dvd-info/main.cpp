// dvd-info PATH: prints the title sets of a video DVD and, for each kept title, its sector ranges
// (end exclusive), duration in milliseconds, audio and subtitle streams and its descriptor, as
// JSON. PATH is a disc folder (or its VIDEO_TS folder), an image file or an optical device.
#include "JsonWriter.h"

#include "dvd/DvdNavReader.h"
#include "dvd/LanguageNames.h"
#include "dvd/StreamLabels.h"
#include "dvd/VmgIfo.h"

#include <cstdio>

namespace {

void WriteVmg(JsonWriter& json, discfiles::IDiscFileSystem& disc) {
    std::vector<std::uint8_t> data;
    auto file = disc.Open("VIDEO_TS/VIDEO_TS.IFO");
    if (!file)
        file = disc.Open("VIDEO_TS/VIDEO_TS.BUP");
    dvd::VmgIfo vmg;
    std::string error;
    if (!file || !discfiles::ReadWholeFile(*file, dvd::CDvdNavReader::kMaxIfoSize, data) ||
        !dvd::ParseVmgIfo(data, vmg, error)) {
        json.Null("videoManager");
        return;
    }
    json.BeginObject("videoManager");
    json.Number("titleSets", vmg.titleSets);
    json.BeginArray("titles");
    for (const auto& t : vmg.titles) {
        json.BeginObject();
        json.Number("titleSet", t.titleSet);
        json.Number("titleInSet", t.titleInSet);
        json.Number("chapters", t.chapters);
        json.Number("angles", t.angles);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}

void WriteAudio(JsonWriter& json, const dvd::CTitleSetInfo& set, std::size_t i) {
    const auto& a = set.audio[i];
    json.Number("index", std::int64_t(i));
    json.String("language", dvd::LanguageCodeText(a.language));
    json.String("coding", dvd::AudioCodingKey(a.coding));
    json.Number("channels", a.channels);
    json.String("label", set.GetAudioLabel(int(i)));
}

void WriteSubtitle(JsonWriter& json, const dvd::CTitleSetInfo& set, std::size_t i) {
    json.Number("index", std::int64_t(i));
    json.String("language", dvd::LanguageCodeText(set.subpictures[i].language));
    json.String("label", set.GetSubtitleLabel(int(i)));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dvd-info PATH\n");
        return 2;
    }
    auto disc = discfiles::OpenDisc(argv[1]);
    if (!disc) {
        std::fprintf(stderr, "dvd-info: cannot open %s as a disc\n", argv[1]);
        return 1;
    }
    dvd::DvdTitles dvdTitles;
    dvd::CDvdNavReader::ReadTitleSets(*disc, dvdTitles);

    JsonWriter json;
    json.BeginObject();
    json.String("disc", disc->Id());
    json.String("label", disc->Label());
    WriteVmg(json, *disc);
    json.BeginArray("titleSets");
    for (const auto& set : dvdTitles.titleSets) {
        json.BeginObject();
        json.Number("number", set->number);
        json.String("ifo", set->ifoPath);
        json.Bool("fromBackup", set->fromBackup);
        if (set->error.empty())
            json.Null("error");
        else
            json.String("error", set->error);
        json.BeginArray("audio");
        for (std::size_t i = 0; i < set->audio.size(); ++i) {
            json.BeginObject();
            WriteAudio(json, *set, i);
            json.EndObject();
        }
        json.EndArray();
        json.BeginArray("subtitles");
        for (std::size_t i = 0; i < set->subpictures.size(); ++i) {
            json.BeginObject();
            WriteSubtitle(json, *set, i);
            json.EndObject();
        }
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
    json.BeginArray("titles");
    int number = 0;
    for (const auto& title : dvdTitles.titles) {
        const dvd::CTitleSetInfo& set = *title->titleSet;
        json.BeginObject();
        json.Number("number", ++number);
        json.Number("titleSet", set.number);
        json.Number("titleInSet", title->titleNumber);
        json.Number("durationMs", title->durationMs);
        json.Number("sectors", std::int64_t(title->SectorCount()));
        json.BeginArray("ranges");
        for (const auto& r : title->ranges) {
            json.BeginObject();
            json.Number("start", r.start);
            json.Number("end", r.end);
            json.EndObject();
        }
        json.EndArray();
        json.BeginArray("audio");
        for (std::size_t i = 0; i < set.audio.size(); ++i) {
            json.BeginObject();
            WriteAudio(json, set, i);
            json.Number("streamId", title->audioStreamIds[i]);
            json.EndObject();
        }
        json.EndArray();
        json.BeginArray("subtitles");
        for (std::size_t i = 0; i < set.subpictures.size(); ++i) {
            json.BeginObject();
            WriteSubtitle(json, set, i);
            json.Number("streamId", title->subtitleStreamIds[i]);
            json.EndObject();
        }
        json.EndArray();
        json.String("descriptor", title->GetDescriptor());
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    std::fputs(json.Text().c_str(), stdout);
    return 0;
}
