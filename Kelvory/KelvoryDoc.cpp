// CKelvoryDoc: archive layout, built-in sets, new/open/save/import, undo and redo, field
// expansion and the object operations.
#include "KelvoryDoc.h"

#include "CoverClasses.h"
#include "CoverFile.h"
#include "CoverKinds.h"
#include "DiscCanvas.h"
#include "DiscInfoReader.h"
#include "EditingState.h"
#include "archive/Archive.h"

#include <algorithm>
#include <filesystem>

namespace {
constexpr std::size_t kMinCanvasRecord = 20;
constexpr std::size_t kMinFieldPair = 2;
constexpr std::size_t kMinTrackRecord = 5;

const char16_t* const kTrackFields[] = {u"tracknumbers", u"tracktitles", u"trackartists", u"trackplaytimes"};
} // namespace

CKelvoryDoc::CKelvoryDoc(CTemplateCatalog templates, IPictureLoader* loader)
    : templates_(std::move(templates)), loader_(loader) {
    kelvory::RegisterCoverClasses();
}

CKelvoryDoc::~CKelvoryDoc() = default;

CCanvas* CKelvoryDoc::GetCanvas(int kind) const {
    for (const auto& c : m_canvases)
        if (c->m_nKind == kind)
            return c.get();
    return nullptr;
}

void CKelvoryDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(m_canvases.size());
        for (const auto& c : m_canvases)
            ar.WriteObject(c.get());
        if (template_) {
            ar.WriteCount(0);
            ar.WriteCount(0);
            return;
        }
        std::vector<const CFieldMap::Entry*> stored;
        for (const auto& e : m_fields.Entries())
            if (!IsTrackField(e.first))
                stored.push_back(&e);
        ar.WriteCount(stored.size());
        for (const CFieldMap::Entry* e : stored) {
            ar.WriteString(e->first);
            ar.WriteString(e->second);
        }
        ar.WriteCount(m_tracks.size());
        for (const auto& t : m_tracks)
            ar.WriteObject(t.get());
        return;
    }
    std::uint32_t canvases = ar.ReadCount(kMinCanvasRecord);
    for (std::uint32_t i = 0; i < canvases; ++i) {
        std::unique_ptr<CCanvas> c = ar.ReadObject<CCanvas>();
        if (GetCanvas(c->m_nKind))
            throw CArchiveException(CArchiveException::generic,
                                    "second canvas of kind " + std::to_string(c->m_nKind));
        m_canvases.push_back(std::move(c));
    }
    std::uint32_t fields = ar.ReadCount(kMinFieldPair);
    for (std::uint32_t i = 0; i < fields; ++i) {
        std::u16string name = ar.ReadString();
        std::u16string value = ar.ReadString();
        m_fields.Set(name, value);
    }
    std::uint32_t tracks = ar.ReadCount(kMinTrackRecord);
    for (std::uint32_t i = 0; i < tracks; ++i)
        m_tracks.push_back(ar.ReadObject<CTrackInfo>());
}

void CKelvoryDoc::CreateDvdCover() {
    m_canvases.push_back(std::make_unique<CDiscCanvas>(2200, 11700, 11700));
    auto inlay = std::make_unique<CCanvas>(kelvory::CANVAS_INLAY, 27300, 18300);
    inlay->m_guides = {12950, 14350};
    m_canvases.push_back(std::move(inlay));
    m_canvases.push_back(std::make_unique<CCanvas>(kelvory::CANVAS_FRONT, 12500, 17500));
    m_canvases.push_back(std::make_unique<CCanvas>(kelvory::CANVAS_BACK, 12500, 17500));
}

void CKelvoryDoc::CreateCdCover() {
    m_canvases.push_back(std::make_unique<CDiscCanvas>(2200, 11700, 11700));
    auto inlay = std::make_unique<CCanvas>(kelvory::CANVAS_INLAY, 13800, 11800);
    inlay->m_guides = {600, 13200};
    m_canvases.push_back(std::move(inlay));
    m_canvases.push_back(std::make_unique<CCanvas>(kelvory::CANVAS_FRONT, 12100, 12100));
    m_canvases.push_back(std::make_unique<CCanvas>(kelvory::CANVAS_BACK, 12100, 12100));
}

void CKelvoryDoc::ClearCover() {
    m_canvases.clear();
    m_tracks.clear();
    m_fields.Clear();
}

void CKelvoryDoc::DeleteContents() {
    ClearCover();
    undo_.clear();
    redo_.clear();
}

bool CKelvoryDoc::OnNewDocument() {
    DeleteContents();
    modified_ = false;
    path_.clear();
    NewCoverChoice choice = chooser_ ? chooser_() : NewCoverChoice{};
    if (!choice.templatePath.empty() && LoadArchive(choice.templatePath))
        return true;
    if (choice.dvd)
        CreateDvdCover();
    else
        CreateCdCover();
    return true;
}

bool CKelvoryDoc::LoadArchive(const std::string& path) {
    DeleteContents();
    try {
        CCoverFile::Load(*this, path);
        return true;
    } catch (const std::exception& e) {
        lastError_ = e.what();
        DeleteContents();
        return false;
    }
}

bool CKelvoryDoc::OnOpenDocument(const std::string& path) {
    if (CDiscInfoReader::IsDiscInfoPath(path))
        return ImportDiscInfo(path);
    if (!LoadArchive(path)) {
        path_.clear();
        modified_ = false;
        return false;
    }
    modified_ = false;
    path_ = path;
    return true;
}

bool CKelvoryDoc::OnSaveDocument(const std::string& path) {
    try {
        CCoverFile::Save(*this, path);
    } catch (const std::exception& e) {
        lastError_ = e.what();
        return false;
    }
    modified_ = false;
    path_ = path;
    return true;
}

bool CKelvoryDoc::ImportDiscInfo(const std::string& path) {
    std::string error;
    std::optional<kelvory::DiscInfo> info = CDiscInfoReader::ReadFile(path, &error);
    if (!info) {
        lastError_ = error;
        return false;
    }
    std::string keepPath = path_;
    if (m_canvases.empty())
        OnNewDocument();
    path_ = keepPath;
    if (info->hasRoot) {
        for (const auto& [name, value] : info->fields)
            m_fields.Set(name, value);
        for (const kelvory::DiscTrack& t : info->tracks)
            m_tracks.push_back(std::make_unique<CTrackInfo>(t.title, t.artist, t.playTime));
    }
    modified_ = true;
    UpdateAllViews();
    return true;
}

bool CKelvoryDoc::SaveAsTemplate(const std::u16string& name,
                                 const std::function<bool(const std::string&)>& confirmOverwrite) {
    std::optional<std::string> path = templates_.UserTemplatePath(name);
    if (!path) {
        lastError_ = "invalid template name";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(templates_.UserFolder(), ec);
    if (std::filesystem::exists(*path, ec) && !(confirmOverwrite && confirmOverwrite(*path))) {
        lastError_ = "template exists";
        return false;
    }
    struct TemplateFlag {
        bool& f;
        explicit TemplateFlag(bool& flag) : f(flag) { f = true; }
        ~TemplateFlag() { f = false; }
    } flag(template_);
    try {
        CCoverFile::Save(*this, *path);
    } catch (const std::exception& e) {
        lastError_ = e.what();
        return false;
    }
    modified_ = false;
    return true;
}

std::unique_ptr<CEditingState> CKelvoryDoc::Snapshot(const std::u16string& description) {
    auto state = std::make_unique<CEditingState>(description);
    state->m_data = CCoverFile::Write(*this);
    return state;
}

void CKelvoryDoc::Restore(const CEditingState& state) {
    ClearCover();
    CCoverFile::Read(*this, state.m_data, DocumentFolder());
}

std::string CKelvoryDoc::DocumentFolder() const {
    if (path_.empty())
        return {};
    std::error_code ec;
    return std::filesystem::absolute(path_, ec).parent_path().string();
}

void CKelvoryDoc::PushBounded(std::deque<std::unique_ptr<CEditingState>>& list,
                              std::unique_ptr<CEditingState> s) {
    list.push_back(std::move(s));
    while (list.size() > kMaxUndo)
        list.pop_front();
}

void CKelvoryDoc::SaveEditingState(const std::u16string& description, bool clearRedo) {
    PushBounded(undo_, Snapshot(description));
    if (clearRedo)
        redo_.clear();
}

const std::u16string& CKelvoryDoc::UndoDescription() const {
    static const std::u16string none;
    return undo_.empty() ? none : undo_.back()->m_strDescription;
}

void CKelvoryDoc::Undo() {
    if (undo_.empty())
        return;
    std::unique_ptr<CEditingState> s = std::move(undo_.back());
    undo_.pop_back();
    PushBounded(redo_, Snapshot(s->m_strDescription));
    Restore(*s);
    modified_ = true;
    UpdateAllViews();
}

void CKelvoryDoc::Redo() {
    if (redo_.empty())
        return;
    std::unique_ptr<CEditingState> s = std::move(redo_.back());
    redo_.pop_back();
    SaveEditingState(s->m_strDescription, false);
    Restore(*s);
    modified_ = true;
    UpdateAllViews();
}

bool CKelvoryDoc::EditWithSnapshot(const std::u16string& description, const std::function<bool()>& dialog) {
    std::unique_ptr<CEditingState> before = Snapshot(description);
    if (!dialog || !dialog())
        return false;
    PushBounded(undo_, std::move(before));
    redo_.clear();
    modified_ = true;
    return true;
}

bool CKelvoryDoc::EditTitleInformation(const std::function<bool(CKelvoryDoc&)>& dialog) {
    if (!EditWithSnapshot(u"Informaci\u00F3n de t\u00EDtulo cambiada", [&] { return dialog && dialog(*this); }))
        return false;
    UpdateAllViews();
    return true;
}

bool CKelvoryDoc::IsTrackField(const std::u16string& name) {
    return std::any_of(std::begin(kTrackFields), std::end(kTrackFields),
                       [&](const char16_t* f) { return name == f; });
}

std::u16string CKelvoryDoc::ExpandFields(std::u16string_view text) const {
    auto lookup = [&](const std::u16string& name) -> std::optional<std::u16string> {
        if (!IsTrackField(name))
            return m_fields.Get(name);
        std::u16string value;
        for (std::size_t i = 0; i < m_tracks.size(); ++i) {
            const CTrackInfo& t = *m_tracks[i];
            if (name == kTrackFields[0]) {
                std::string n = std::to_string(i + 1) + ".";
                value.append(n.begin(), n.end());
            } else if (name == kTrackFields[1]) {
                value += t.m_strTitle;
            } else if (name == kTrackFields[2]) {
                value += t.m_strArtist;
            } else {
                value += t.m_strPlayTime;
            }
            value += u'\n';
        }
        return value;
    };
    std::u16string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t open = text.find(u'<', pos);
        if (open == std::u16string_view::npos)
            break;
        out.append(text.substr(pos, open - pos));
        std::size_t close = text.find(u'>', open + 1);
        if (close == std::u16string_view::npos) {
            pos = open;
            break;
        }
        std::u16string name(text.substr(open + 1, close - open - 1));
        if (auto v = lookup(name))
            out += *v;
        else
            out.append(text.substr(open, close - open + 1));
        pos = close + 1;
    }
    if (pos < text.size())
        out.append(text.substr(pos));
    return out;
}

void CKelvoryDoc::CopySelected(int kind) {
    CCanvas* canvas = GetCanvas(kind);
    if (!canvas)
        return;
    std::vector<const CBaseObject*> selected;
    for (const auto& o : canvas->m_objects)
        if (o->m_bSelected)
            selected.push_back(o.get());
    CArchive ar;
    ar.m_pDocument = this;
    CCanvas::WriteObjects(ar, selected);
    clipboard_ = ar.TakeData();
    pasteCount_ = 0;
}

void CKelvoryDoc::PasteObjects(int kind) {
    CCanvas* canvas = GetCanvas(kind);
    if (!canvas || clipboard_.empty())
        return;
    ObjectList pasted;
    try {
        CArchive ar(clipboard_);
        ar.SetFolder(DocumentFolder());
        ar.m_pDocument = this;
        CCanvas::ReadObjects(ar, pasted);
    } catch (const CArchiveException& e) {
        lastError_ = e.what();
        return;
    }
    long long n = ++pasteCount_;
    for (auto& o : canvas->m_objects)
        o->m_bSelected = false;
    for (auto& o : pasted) {
        o->Offset(kPasteStep * n, -kPasteStep * n);
        o->m_bSelected = true;
    }
    canvas->m_objects.splice(canvas->m_objects.end(), pasted);
}

void CKelvoryDoc::DeleteSelected(int kind) {
    if (CCanvas* canvas = GetCanvas(kind))
        canvas->m_objects.remove_if([](const std::unique_ptr<CBaseObject>& o) { return o->m_bSelected; });
}

void CKelvoryDoc::SelectAll(int kind, bool value) {
    if (CCanvas* canvas = GetCanvas(kind))
        for (auto& o : canvas->m_objects)
            o->m_bSelected = value;
}

void CKelvoryDoc::ArrangeSelected(int kind, int step) {
    CCanvas* canvas = GetCanvas(kind);
    if (!canvas)
        return;
    ObjectList& list = canvas->m_objects;
    auto it = std::find_if(list.begin(), list.end(), [](const auto& o) { return o->m_bSelected; });
    if (it == list.end())
        return;
    switch (step) {
    case 1:
        if (auto next = std::next(it); next != list.end())
            list.splice(std::next(next), list, it);
        break;
    case 2:
        list.splice(list.end(), list, it);
        break;
    case -1:
        if (it != list.begin())
            list.splice(std::prev(it), list, it);
        break;
    case -2:
        list.splice(list.begin(), list, it);
        break;
    default:
        break;
    }
}
