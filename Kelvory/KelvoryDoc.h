// CKelvoryDoc: the cover document: its canvases with their objects, the disc information (named
// fields and tracks), the undo and redo snapshots, and the internal clipboard, with the
// document-level operations on them. No windows: dialogs are passed in as callbacks.
#pragma once

#include "Canvas.h"
#include "FieldMap.h"
#include "PictureLoader.h"
#include "TemplateCatalog.h"
#include "TrackInfo.h"
#include "archive/Object.h"

#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

class CEditingState;

class CKelvoryDoc : public CObject {
public:
    // What the New dialog returns: a template file, or else the CD or DVD set.
    struct NewCoverChoice {
        std::string templatePath;
        bool dvd = false;
    };

    explicit CKelvoryDoc(CTemplateCatalog templates = CTemplateCatalog::Default(),
                         IPictureLoader* loader = nullptr);
    ~CKelvoryDoc() override;

    // Content.
    std::list<std::unique_ptr<CCanvas>> m_canvases;
    CFieldMap m_fields;
    std::vector<std::unique_ptr<CTrackInfo>> m_tracks;

    CCanvas* GetCanvas(int kind) const;
    IPictureLoader* GetPictureLoader() const { return loader_; }
    const CTemplateCatalog& Templates() const { return templates_; }

    // The document's archive: canvases, fields, tracks.
    void Serialize(CArchive& ar) override;

    // The built-in sets; each appends its four canvases.
    void CreateDvdCover();
    void CreateCdCover();
    // Deletes the canvases, tracks and fields (history and clipboard stay).
    void ClearCover();
    // ClearCover and the undo and redo history.
    void DeleteContents();

    // New: empties the document, asks the chooser (the New dialog; CD without template when none
    // is set) and fills the document from the template or the chosen set. A template that cannot
    // be read falls back to the chosen set.
    bool OnNewDocument();
    void SetNewCoverChooser(std::function<NewCoverChoice()> chooser) { chooser_ = std::move(chooser); }

    // Open: a path whose extension is ".xml" is a disc-information file imported into the
    // current cover (which becomes modified and keeps its own path); any other path is read as
    // a cover archive and becomes the document's path.
    bool OnOpenDocument(const std::string& path);
    bool OnSaveDocument(const std::string& path);
    bool ImportDiscInfo(const std::string& path);

    // Save as template: the name is checked; an existing template is replaced only when
    // `confirmOverwrite` (given the path) agrees.
    bool SaveAsTemplate(const std::u16string& name,
                        const std::function<bool(const std::string&)>& confirmOverwrite);

    // Undo history. Every editing command calls SaveEditingState before it changes anything;
    // `clearRedo` empties the redo list (the edit is committed).
    void SaveEditingState(const std::u16string& description, bool clearRedo);
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    std::size_t UndoDepth() const { return undo_.size(); }
    std::size_t RedoDepth() const { return redo_.size(); }
    const std::u16string& UndoDescription() const;
    void Undo();
    void Redo();
    // A dialog edit under one undo step: the snapshot is taken before `dialog` runs and is
    // pushed, with the redo list cleared, only when it returns true (OK). A cancelled dialog
    // leaves both lists as they were.
    bool EditWithSnapshot(const std::u16string& description, const std::function<bool()>& dialog);
    // Edit title information: `dialog` edits the document and returns true for OK. Redo history
    // is dropped only on OK; on cancel the pushed snapshot is removed again.
    bool EditTitleInformation(const std::function<bool(CKelvoryDoc&)>& dialog);

    // The text with its "<name>" placeholders replaced. The track fields "tracknumbers",
    // "tracktitles", "trackartists" and "trackplaytimes" are computed from the track list (one
    // line per track, empty without tracks) and never stored.
    std::u16string ExpandFields(std::u16string_view text) const;
    static bool IsTrackField(const std::u16string& name);

    // Object operations on the canvas of a kind (nothing when there is none).
    void CopySelected(int kind);
    void PasteObjects(int kind);
    void DeleteSelected(int kind);
    void SelectAll(int kind, bool value);
    void ArrangeSelected(int kind, int step);
    bool HasClipboard() const { return !clipboard_.empty(); }

    // Framework-side state.
    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified = true) { modified_ = modified; }
    const std::string& GetPathName() const { return path_; }
    void SetPathName(std::string path) { path_ = std::move(path); }
    const std::string& LastError() const { return lastError_; }
    void SetUpdateViews(std::function<void()> update) { updateViews_ = std::move(update); }
    void UpdateAllViews() const {
        if (updateViews_)
            updateViews_();
    }

    static constexpr std::size_t kMaxUndo = 200;
    static constexpr std::int32_t kPasteStep = 1000; // 10 mm

private:
    std::unique_ptr<CEditingState> Snapshot(const std::u16string& description);
    void Restore(const CEditingState& state);
    bool LoadArchive(const std::string& path);
    // The folder of the document's file (empty while untitled); snapshots and pasted objects
    // resolve relative picture paths against it.
    std::string DocumentFolder() const;
    static void PushBounded(std::deque<std::unique_ptr<CEditingState>>& list,
                            std::unique_ptr<CEditingState> s);

    CTemplateCatalog templates_;
    IPictureLoader* loader_;
    std::function<NewCoverChoice()> chooser_;
    std::function<void()> updateViews_;

    std::deque<std::unique_ptr<CEditingState>> undo_; // oldest first
    std::deque<std::unique_ptr<CEditingState>> redo_;
    bool template_ = false;
    std::vector<std::uint8_t> clipboard_;
    int pasteCount_ = 0;

    bool modified_ = false;
    std::string path_;
    std::string lastError_;
};
