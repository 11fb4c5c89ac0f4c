// kelvory-tool: developer tool for cover files.
//   dump FILE                           prints a cover or template as JSON
//   roundtrip IN OUT                    reads a cover and writes it again
//   import [--set cd|dvd] NEWXML OUT    makes a cover of the chosen set from a disc-information file
//   sample OUT                          writes a cover with every kind of object (for decoder checks)
//   render FILE --canvas KIND [--zoom Z] [--dpi D] OUT.png
//                                       draws one canvas (front, back, inlay, disc) into a PNG
//   print FILE (--pdf OUT.pdf | --printer QUEUE) [--preset NAME]
//                                       prints the cover's page with the paper record or a preset
//   edit IN OUT STEP...                 edits a cover through the view offscreen and saves it
#include "CoverJson.h"
#include "CoverKinds.h"
#include "DiscCanvas.h"
#include "DiscInfoReader.h"
#include "EditCommand.h"
#include "ImageObj.h"
#include "KelvoryDoc.h"
#include "RectangleObj.h"
#include "RenderCommands.h"
#include "TextObj.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

int Usage() {
    std::cerr << "usage: kelvory-tool dump FILE\n"
                 "       kelvory-tool roundtrip IN OUT\n"
                 "       kelvory-tool import [--set cd|dvd] NEWXML OUT\n"
                 "       kelvory-tool sample OUT\n"
                 "       kelvory-tool render FILE --canvas front|back|inlay|disc [--zoom Z] [--dpi D] OUT.png\n"
                 "       kelvory-tool print FILE (--pdf OUT.pdf | --printer QUEUE) [--preset NAME]\n"
                 "       kelvory-tool edit IN OUT STEP...   (canvas=K mode=M drag=X,Y:X,Y click=X,Y dblclick=X,Y\n"
                 "                 key=K cmd=ID text=S image=P cancel undo redo)\n";
    return 2;
}

CTemplateCatalog NoTemplates() {
    return CTemplateCatalog("", "");
}

bool Load(CKelvoryDoc& doc, const std::string& path) {
    if (CDiscInfoReader::IsDiscInfoPath(path) || !doc.OnOpenDocument(path)) {
        std::cerr << "kelvory-tool: " << path << ": "
                  << (doc.LastError().empty() ? "not a cover file" : doc.LastError()) << "\n";
        return false;
    }
    return true;
}

bool Save(CKelvoryDoc& doc, const std::string& path) {
    if (!doc.OnSaveDocument(path)) {
        std::cerr << "kelvory-tool: " << path << ": " << doc.LastError() << "\n";
        return false;
    }
    return true;
}

void FillSample(CKelvoryDoc& doc) {
    doc.CreateDvdCover();
    CCanvas* disc = doc.GetCanvas(kelvory::CANVAS_DISC);
    auto rect = std::make_unique<CRectangleObj>();
    rect->m_rect = {500, -600, 11200, -11100};
    rect->m_crPen = -1;
    rect->m_crFill = 0x00336699;
    disc->m_objects.push_back(std::move(rect));
    auto text = std::make_unique<CTextObj>(1000, -9000, 10700, -1000); // dragged upward
    text->m_strText = u"<disctitle>\r\n<discartist> \u00E9\u00F1\u20AC\U0001F3B5";
    text->m_crColor = 0x00FFFFFF;
    text->m_nAlign = CTextObj::ALIGN_CENTER;
    text->m_font.lfWeight = 700;
    text->m_font.lfItalic = 1;
    text->m_font.lfEscapement = text->m_font.lfOrientation = 900;
    text->m_font.lfCharSet = 1;
    text->m_font.lfQuality = 5;
    text->SetFaceName(u"DejaVu Sans");
    disc->m_objects.push_back(std::move(text));
    CCanvas* inlay = doc.GetCanvas(kelvory::CANVAS_INLAY);
    inlay->m_objects.push_back(
        std::make_unique<CImageObj>(0, 0, 12950, -18300, u"C:\\Fotos\\portada trasera.jpg", nullptr));
    inlay->m_objects.push_back(std::make_unique<CImageObj>(14350, 0, 27300, -18300, u"", nullptr));
    CCanvas* front = doc.GetCanvas(kelvory::CANVAS_FRONT);
    auto list = std::make_unique<CTextObj>(500, -500, 12000, -17000);
    list->m_strText = u"<tracknumbers>";
    list->m_nAlign = CTextObj::ALIGN_RIGHT;
    front->m_objects.push_back(std::move(list));
    for (std::size_t n : {254u, 255u, 0xFFFDu, 0xFFFEu, 0xFFFFu}) {
        auto t = std::make_unique<CTextObj>(0, 0, 100, -100);
        t->m_strText.assign(n, u'a');
        t->m_strText[n / 2] = u'\u00FC';
        front->m_objects.push_back(std::move(t));
    }
    doc.m_fields.Set(u"disctitle", u"Vacaciones 2024 \u00B7 \u00C1frica");
    doc.m_fields.Set(u"discartist", u"");
    doc.m_fields.Set(u"lugar", std::u16string(300, u'x'));
    doc.m_tracks.push_back(std::make_unique<CTrackInfo>(u"Llegada", u"Ana", u"0:03:12"));
    doc.m_tracks.push_back(std::make_unique<CTrackInfo>(u"", u"", u""));
    doc.m_tracks.push_back(std::make_unique<CTrackInfo>(u"Noche en el r\u00EDo", u"Luis & Ana", u"1:02:03"));
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return Usage();
    const std::string cmd = args[0];
    if (cmd == "edit") {
        const int rc = RunEdit(args);
        return rc == 2 ? Usage() : rc;
    }
    if (cmd == "render" || cmd == "print") {
        const int rc = cmd == "render" ? RunRender(args) : RunPrint(args);
        return rc == 2 ? Usage() : rc;
    }
    CKelvoryDoc doc(NoTemplates());
    if (cmd == "dump" && args.size() == 2) {
        if (!Load(doc, args[1]))
            return 1;
        std::cout << CCoverJson::Write(doc);
        return 0;
    }
    if (cmd == "roundtrip" && args.size() == 3)
        return Load(doc, args[1]) && Save(doc, args[2]) ? 0 : 1;
    if (cmd == "sample" && args.size() == 2) {
        FillSample(doc);
        return Save(doc, args[1]) ? 0 : 1;
    }
    if (cmd == "import") {
        bool dvd = false;
        std::size_t i = 1;
        if (args.size() > 2 && args[1] == "--set") {
            if (args[2] != "cd" && args[2] != "dvd")
                return Usage();
            dvd = args[2] == "dvd";
            i = 3;
        }
        if (args.size() != i + 2)
            return Usage();
        doc.SetNewCoverChooser([dvd] { return CKelvoryDoc::NewCoverChoice{{}, dvd}; });
        if (!CDiscInfoReader::IsDiscInfoPath(args[i]) || !doc.OnOpenDocument(args[i])) {
            std::cerr << "kelvory-tool: " << args[i] << ": "
                      << (doc.LastError().empty() ? "not a disc-information file (.xml)" : doc.LastError())
                      << "\n";
            return 1;
        }
        return Save(doc, args[i + 1]) ? 0 : 1;
    }
    return Usage();
}
