// The project document: new projects, opening and saving, and the undo and redo stacks.
#include "VideoDoc.h"

#include "AudioImport.h"
#include "HeadlessProgress.h"
#include "ImportFilterList.h"
#include "SaveFile.h"
#include "VideoImport.h"

#include "com/Com.h"
#include "core/Automation.h"
#include "core/Text.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace fenmarrow {
namespace {

constexpr const char* kOpenFailed = "Error al abrir el documento.";
constexpr const char* kUnexpectedFormat = "Formato de archivo inesperado.";

std::string Extension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(dot + 1);
}

} // namespace

bool IsProjectPath(const std::string& path) {
    return core::AsciiLower(Extension(path)) == "vid";
}

TrackRecord NewTrackRecord(int index) {
    TrackRecord t;
    t.type = index == 0 ? TRACKTYPE_VIDEO : TRACKTYPE_AUDIO;
    t.height = index == 0 ? 120 : 60;
    t.title = index == 0 ? "Pista de vídeo" : "Pista de audio " + std::to_string(index);
    return t;
}

ProjectRecord NewProjectRecord() {
    ProjectRecord p;
    for (int i = 0; i < int(kProjectTrackCount); ++i)
        p.tracks.push_back(NewTrackRecord(i));
    return p;
}

CVideoDoc::CVideoDoc(Reporter report) : report_(std::move(report)) {
    com::CreateInstance(CLSID_Timeline, timeline_);
    com::CreateInstance(CLSID_AudioCoreEngine, engine_);
    runner_ = [](CProgressWork& work) {
        HeadlessOptions quiet;
        quiet.out = nullptr;
        return RunHeadless(work, quiet);
    };
}

ImportServices CVideoDoc::Services() const {
    ImportServices s;
    s.report = report_;
    s.runProgress = runner_;
    s.engine = engine_.Get();
    return s;
}

CVideoDoc::~CVideoDoc() {
    ClearStacks();
    if (timeline_)
        timeline_->Clear();
}

void CVideoDoc::Notify(long message) {
    timeline_->SendCoreNotification(message, timeline_.Get());
}

void CVideoDoc::ClearStacks() {
    for (auto* stack : {&undo_, &redo_}) {
        for (auto& snapshot : *stack)
            snapshot->Clear();
        stack->clear();
    }
}

bool CVideoDoc::OnNewDocument() {
    if (!timeline_)
        return false;
    ClearStacks();
    ProjectRecord fresh = NewProjectRecord();
    BuildTimeline(fresh, timeline_.Get());
    Notify(CORENOTIFY_CHANGED);
    Notify(CORENOTIFY_TRACKS_RELOADED);
    path_.clear();
    modified_ = false;
    return true;
}

void CVideoDoc::BuildTimeline(const ProjectRecord& project, ITimeline* target) {
    target->Clear();
    for (std::size_t i = 0; i < project.tracks.size(); ++i) {
        const TrackRecord& t = project.tracks[i];
        ComPtr<ITimelineTrack> track;
        if (FAILED(com::CreateInstance(CLSID_TimelineTrack, track)))
            continue;
        track->SetTrackType(t.type);
        if (!t.effects.empty())
            track->SetData(DATAKEY_TRACK_EFFECTS, const_cast<BYTE*>(t.effects.data()), long(t.effects.size()));
        float gain = t.gain;
        track->SetData(DATAKEY_TRACK_GAIN, reinterpret_cast<BYTE*>(&gain), 4);
        track->SetHeight(long(t.height));
        core::Bstr title = core::Bstr::FromUtf8(t.title);
        track->put_Title(title);
        track->SetPropertyPage(CLSID_AudioStripPage);
        target->AddTrack(long(i), track.Get());
        for (const ClipRecord& c : t.clips) {
            ComPtr<ITimelineSource> source = t.type == TRACKTYPE_VIDEO ? ImportVideo(c.path) : ImportAudio(c.path);
            if (!source)
                continue;
            std::uint32_t transition = c.transition;
            source->SetData(DATAKEY_CLIP_TRANSITION, reinterpret_cast<BYTE*>(&transition), 4);
            ULONGLONG handle = 0;
            if (FAILED(track->AddClip(c.begin, source.Get(), &handle)))
                continue;
            track->SetClipBounds(handle, c.begin, c.end);
            track->SetClipCrop(handle, c.cropBegin, c.cropEnd);
        }
    }
}

ProjectRecord CVideoDoc::ToRecord() const {
    ProjectRecord p;
    long count = 0;
    timeline_->GetTrackCount(&count);
    for (long i = 0; i < count; ++i) {
        ComPtr<ITimelineTrack> track;
        if (FAILED(timeline_->GetTrack(i, track.GetAddressOf())) || !track)
            continue;
        TrackRecord t;
        track->GetTrackType(&t.type);
        std::uint32_t size = 0;
        track->GetData(DATAKEY_TRACK_EFFECTS, reinterpret_cast<BYTE*>(&size), 4);
        if (size >= 5) {
            t.effects.resize(size);
            if (FAILED(track->GetData(DATAKEY_TRACK_EFFECTS, t.effects.data(), long(size))))
                t.effects.clear(); // a value shorter than it says is no chain
        } else if (size > 0) {
            t.effects.resize(4);
            std::memcpy(t.effects.data(), &size, 4);
        }
        float gain = 1.0f;
        track->GetData(DATAKEY_TRACK_GAIN, reinterpret_cast<BYTE*>(&gain), 4);
        t.gain = gain;
        long height = 0;
        track->GetHeight(&height);
        t.height = std::uint32_t(height);
        core::Bstr title;
        track->get_Title(&title);
        t.title = title.ToUtf8();
        ULONGLONG handle = 0;
        track->GetFirstHandle(&handle);
        while (handle != 0) {
            ClipRecord c;
            ComPtr<ITimelineSource> source;
            track->GetClipSource(handle, source.GetAddressOf());
            if (source) {
                core::Bstr name;
                source->GetSourceFilename(&name);
                c.path = name.ToUtf8();
                source->GetData(DATAKEY_CLIP_TRANSITION, reinterpret_cast<BYTE*>(&c.transition), 4);
            }
            LONGLONG b = 0, e = 0, cb = 0, ce = 0;
            track->GetClipBounds(handle, &b, &e);
            track->GetClipCrop(handle, &cb, &ce);
            c.begin = b;
            c.end = e;
            c.cropBegin = cb;
            c.cropEnd = ce;
            t.clips.push_back(std::move(c));
            if (FAILED(track->GetNextHandle(&handle)))
                break;
        }
        p.tracks.push_back(std::move(t));
    }
    return p;
}

bool CVideoDoc::OnOpenDocument(const std::string& path) {
    if (!timeline_)
        return false;
    if (IsProjectPath(path)) {
        std::vector<std::uint8_t> bytes;
        std::string reason;
        if (!ReadWholeFile(path, bytes, &reason)) {
            report_("No se puede abrir " + path + ": " + reason + ".");
            return false;
        }
        ProjectRecord project;
        try {
            CArchive ar(bytes);
            project = ReadProject(ar);
        } catch (const CArchiveException& e) {
            report_(e.m_cause == CArchiveException::endOfFile ? kUnexpectedFormat : kOpenFailed);
            return false;
        }
        ComPtr<ITimeline> scratch;
        if (FAILED(com::CreateInstance(CLSID_Timeline, scratch)))
            return false;
        BuildTimeline(project, scratch.Get());
        scratch->CopyTo(timeline_.Get());
        scratch->Clear();
        ClearStacks();
        Notify(CORENOTIFY_CHANGED);
        Notify(CORENOTIFY_TRACKS_RELOADED);
        path_ = path;
        modified_ = false;
        return true;
    }
    // Which import: a file the audio filters take, or one named like their files, is audio (an
    // attempt to transcode it as video first would only add a second refusal); without any
    // filter listed, the video import is tried first and the audio import after it.
    bool audio = false;
    ComPtr<ITimelineSource> source;
    if (!ListImportFilterClasses().empty()) {
        audio = FindImportFilter(path) || HasAudioExtension(path);
        source = audio ? ImportAudio(path) : ImportVideo(path);
    } else if (!(source = ImportVideo(path))) {
        source = ImportAudio(path);
        audio = bool(source);
    }
    if (!source)
        return false;
    OnNewDocument();
    core::Bstr operation = core::Bstr::FromUtf8("Importar archivo");
    timeline_->InitChange(VARIANT_TRUE, operation);
    ComPtr<ITimelineTrack> track;
    timeline_->GetTrack(audio ? 1 : 0, track.GetAddressOf());
    ULONGLONG handle = 0;
    if (track)
        track->AddClip(0, source.Get(), &handle);
    timeline_->CommitChange();
    path_.clear(); // the first save asks for a project name, never over the media file
    return true;
}

bool CVideoDoc::OnSaveDocument(const std::string& path) {
    if (!timeline_)
        return false;
    std::vector<std::uint8_t> bytes;
    try {
        CArchive ar;
        WriteProject(ar, ToRecord());
        bytes = ar.TakeData();
    } catch (const CArchiveException&) {
        report_("No se puede guardar " + path + ": el proyecto no cabe en el archivo.");
        return false;
    }
    std::string reason;
    if (!WriteFileAside(path, bytes, &reason)) {
        report_("No se puede guardar " + path + ": " + reason + ".");
        return false;
    }
    path_ = path;
    modified_ = false;
    return true;
}

ComPtr<ITimelineSource> CVideoDoc::ImportVideo(const std::string& path) {
    return fenmarrow::ImportVideo(path, Services());
}

ComPtr<ITimelineSource> CVideoDoc::ImportAudio(const std::string& path) {
    return fenmarrow::ImportAudio(path, Services());
}

ComPtr<ITimeline> CVideoDoc::Snapshot() const {
    ComPtr<ITimeline> snapshot;
    if (SUCCEEDED(com::CreateInstance(CLSID_Timeline, snapshot)))
        timeline_->CopyTo(snapshot.Get());
    return snapshot;
}

namespace {
void PushCapped(std::deque<ComPtr<ITimeline>>& stack, ComPtr<ITimeline> snapshot) {
    if (!snapshot)
        return;
    stack.push_back(std::move(snapshot));
    while (stack.size() > CVideoDoc::kUndoLimit) {
        stack.front()->Clear();
        stack.pop_front();
    }
}
} // namespace

void CVideoDoc::PushUndoSnapshot() {
    if (!timeline_)
        return;
    PushCapped(undo_, Snapshot());
    for (auto& snapshot : redo_)
        snapshot->Clear();
    redo_.clear();
    modified_ = true;
}

void CVideoDoc::Restore(std::deque<ComPtr<ITimeline>>& from, std::deque<ComPtr<ITimeline>>& to) {
    if (from.empty() || !timeline_)
        return;
    PushCapped(to, Snapshot());
    ComPtr<ITimeline> snapshot = std::move(from.back());
    from.pop_back();
    snapshot->CopyTo(timeline_.Get());
    snapshot->Clear();
    Notify(CORENOTIFY_TRACKS_RELOADED);
    modified_ = true;
}

void CVideoDoc::OnEditUndo() {
    Restore(undo_, redo_);
}

void CVideoDoc::OnEditRedo() {
    Restore(redo_, undo_);
}

} // namespace fenmarrow
