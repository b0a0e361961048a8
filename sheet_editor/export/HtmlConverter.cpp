// The HTML export: a walk of the XSL-FO that builds a second DOM, the page. Blocks become divs,
// inlines spans (sub and sup for shifted runs) with their FO attributes as the style, tables
// tables (divs in vertical writing), furigana ruby, kanbun its base text, question numbers and
// scores their texts; formulas, embedded objects and linked pictures become img elements whose
// files lie in the page's ".files" folder.
#include "sheet_editor/export/HtmlConverter.h"

#include "model/core/Units.h"
#include "model/formula/EditMath.h"
#include "model/sheet/EditPrint.h"
#include "model/xml/ElementNames.h"
#include "platform/afx/Archive.h"
#include "platform/afx/File.h"
#include "platform/gdi/Gdi.h"
#include "platform/imaging/Imaging.h"
#include "platform/ole/OleClientItem.h"
#include "sheet_editor/export/ExportSupport.h"
#include "storage/StorageContext.h"

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>

using namespace exportsupport;

namespace {

// Both skeletons go through loadXML, so the encoding they declare has to be that of the string
// itself, UTF-16.
const char16_t kHorizontalPage[] = u"<?xml version='1.0' encoding='UTF-16'?><html/>";
const char16_t kVerticalPage[] =
    u"<?xml version='1.0' encoding='UTF-16'?><html><div style=\"writing-mode:tb-rl;\"/></html>";
// The style of the numbers of a vertical sheet.
const char16_t kVerticalNumberStyle[] = u"font-family:@ＭＳ 明朝; font-size:10.5pt;";

// Names without a case of their own in WriteNode fall to its default branch, which passes over the
// element and keeps its content.
int ElementCode(const IXMLDOMNodePtr& pNode) {
    return ElementCodeFromName(pNode->nodeName().c_str());
}

std::u16string Wide(const CString& ansi) {
    return CStringW(ansi.GetString()).str();
}

// A linked file's name as the print file gives it, taken only when it is a plain file name.
bool PlainLinkedName(const std::u16string& name, CString* pAnsi) {
    *pAnsi = ExportAnsi(name);
    // A C string ends at its first NUL, so the name check would see only the part before it; such
    // a name is refused here. The output is filled even for a refused name, so callers must go by
    // the result.
    return name.find(u'\0') == std::u16string::npos && IsPlainLinkedFileName(pAnsi->GetString());
}

bool IsRegularFile(const CString& path) {
    struct stat st;
    return stat(path.GetString(), &st) == 0 && S_ISREG(st.st_mode);
}

// An object's picture: the linked file's name up to its last ".", then "o.png".
CString ObjectPictureName(const CString& linkedName) {
    // "ab.dat" gives "abo.png" and "a.b.dat" gives "a.bo.png". A name without a dot, or with its
    // only dot in front, is kept whole: ".dat" gives ".dato.png".
    const std::string name = linkedName.str();
    const size_t dot = name.rfind('.');
    return CString((dot != std::string::npos && dot > 0 ? name.substr(0, dot) : name) + "o.png");
}

// Objects are drawn at most this large; a size beyond it is taken for a damaged file.
enum : int { kMaxObjectPixels = 8192 };

} // namespace

// Nothing thrown while the DOM or the sheet is made leaves the constructor. The pointer stays null
// instead, and WriteFile returns FALSE when it finds no DOM.
CHtmlConverter::CHtmlConverter() {
    try {
        if (FAILED(m_pHtml.CreateInstance(u"Msxml2.DOMDocument.4.0"))) m_pHtml = nullptr;
        // With async off, loadXML has finished parsing when it returns, so WriteFile can use the
        // tree at once.
        if (m_pHtml) m_pHtml->put_async(VARIANT_FALSE);
    } catch (...) {
        m_pHtml = nullptr;
    }
    try {
        m_pSheet = new CEditPrint;
    } catch (...) {
        m_pSheet = nullptr;
    }
    m_Mapper.SetFromDC(nullptr, 0);
}

CHtmlConverter::~CHtmlConverter() {
    // The converter owns the sheet it made; deleting it is harmless when the constructor ended
    // with a null pointer.
    delete m_pSheet;
    m_pSheet = nullptr;
    m_pHtml = nullptr;
}

// The print file must be loaded before this call. The walk builds the page in memory and writes
// the pictures as it meets them; the page itself is saved last. WriteNode deals with its own
// exceptions, so a branch that was given up does not turn the result to FALSE.
BOOL CHtmlConverter::WriteFile(const char* path, BOOL deleteSources) {
    try {
        if (!path || !*path) return FALSE;
        m_bDeleteSources = deleteSources;
        m_strOutputPath = path;
        const CExportPath parts(path);
        m_strOutputDrive = parts.m_strDrive;
        m_strOutputDir = parts.m_strDir;
        m_strOutputName = parts.m_strName;
        m_strOutputExt = parts.m_strExt;
        // For a page named "page" the pictures go into "page.files" beside it.
        m_strImageFolder = m_strOutputDrive + m_strOutputDir + m_strOutputName + ".files";
        // Both sets belong to one export. Kept from an earlier call, the first would stop pictures
        // from being copied into the new folder, and the second would have the earlier export's
        // files deleted again.
        m_CopiedPictures.clear();
        m_UsedFiles.clear();
        if (!m_pHtml || !m_pDocument || !IsLoaded()) return FALSE;

        if (!m_pHtml->loadXML(m_bVertical ? kVerticalPage : kHorizontalPage)) {
            IXMLDOMParseErrorPtr e = m_pHtml->parseError();
            CStringW text;
            Format(text, u"XML Parsing Error: Code=0x%x Source=Line:%ld; Char:%ld Error Description=%s",
                   (unsigned)e->errorCode(), (long)e->line(), (long)e->linepos(), e->reason().c_str());
            ShowMessage(text);
            return FALSE;
        }
        m_pHtml->setProperty(u"SelectionLanguage", u"XPath");
        IXMLDOMElementPtr source = m_pDocument->documentElement();
        if (!source) return FALSE;
        // The vertical skeleton already holds the div that sets the writing mode, so the content
        // must go inside it. The horizontal page is filled from the html element down.
        IXMLDOMNodePtr target =
            m_bVertical ? m_pHtml->selectSingleNode(u"//div") : IXMLDOMNodePtr(m_pHtml->documentElement());
        if (!target) return FALSE;

        // Formula pictures are numbered from 1 in each page, and the depth has to start at zero
        // for the nesting bound to be right.
        m_nImageCounter = 1;
        m_nDepth = 0;
        WriteNode(source, target, 0);
        m_pHtml->save(PathToWide(path).c_str());
        // Only a page that was written takes its sources with it.
        if (m_bDeleteSources)
            for (const CString& used : m_UsedFiles) std::remove(used.GetString());
        DeleteSourceFile();
        return TRUE;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    return FALSE;
}

// The element is attached before it is filled, so the order of calls is the order in the page. It
// also stays there when a later step fails: an img can remain without its picture file.
IXMLDOMElementPtr CHtmlConverter::AppendElement(const IXMLDOMNodePtr& pTarget, const char16_t* name) {
    IXMLDOMElementPtr element = m_pHtml->createElement(name);
    pTarget->appendChild(element);
    return element;
}

// Writes one source element and, through WriteChildren, what lies below it. Exceptions end here,
// so a failure costs the rest of this element only, and the parent goes on with the next sibling.
BOOL CHtmlConverter::WriteNode(const IXMLDOMNodePtr& pSource, const IXMLDOMNodePtr& pTarget, int nPass) {
    CNestingGuard nesting(m_nDepth);
    try {
        // Content nested deeper than the bound is left out, while the levels above it are still
        // written.
        if (!nesting.Entered()) return FALSE;
        const CPartEntry part = CurrentPart();
        // The style of most elements leaves out what the walk itself reads; a float's takes
        // every attribute.
        std::u16string id, style, allAttributes;
        bool hidden = false, subscript = false, superscript = false;
        // One pass collects everything the cases below need. font-size="12pt" becomes
        // "font-size:12pt; ". A baseline-shift other than sub or super, such as "2pt", is kept out
        // of the style as well, and the inline becomes a plain span.
        for (const auto& a : AttributesOf(pSource)) {
            allAttributes += a.first + u":" + a.second + u"; ";
            if (a.first == u"id") {
                id = a.second;
            } else if (a.first == u"visibility") {
                hidden = a.second == u"collapse";
            } else if (a.first == u"baseline-shift") {
                subscript = a.second == u"sub";
                superscript = a.second == u"super";
            } else {
                style += a.first + u":" + a.second + u"; ";
            }
        }
        // The code is found before the hidden test, because a hidden block container still has to
        // move the part list on.
        const int code = ElementCode(pSource);
        if (hidden) {
            // A hidden part writes nothing, yet it is still a part of the list.
            if (code == ELEM_FO_BLOCK_CONTAINER) AdvancePartAt(pSource);
            return TRUE;
        }
        IXMLDOMElementPtr element;
        switch (code) {
        case ELEM_FO_FLOW:
            WriteChildren(pSource, pTarget, 1);
            break;
        case ELEM_FO_BLOCK_CONTAINER:
            // The part list moves on only after the children are written. The other way round,
            // numbers and scores inside the container would be read from a later part. The
            // container's own attributes do not reach the div.
            WriteChildren(pSource, AppendElement(pTarget, u"div"), nPass);
            AdvancePartAt(pSource);
            break;
        case ELEM_FO_BLOCK:
            WriteChildren(pSource, AppendElement(pTarget, u"div"), nPass);
            break;
        case ELEM_FO_FLOAT: {
            element = AppendElement(pTarget, u"div");
            IXMLDOMElementPtr from = pSource;
            // A float without the attribute gets an empty align, since value_or supplies an empty
            // string.
            element->setAttribute(u"align", from->getAttribute(u"float").value_or(std::u16string()).c_str());
            if (!allAttributes.empty()) element->setAttribute(u"style", allAttributes.c_str());
            WriteChildren(pSource, element, nPass);
            break;
        }
        case ELEM_FO_INLINE:
            element = AppendElement(pTarget, subscript ? u"sub" : superscript ? u"sup" : u"span");
            if (!style.empty()) element->setAttribute(u"style", style.c_str());
            WriteChildren(pSource, element, nPass);
            break;
        case ELEM_FO_INLINE_CONTAINER:
            WriteInlineContainer(pSource, pTarget, id, nPass);
            break;
        case ELEM_FO_TABLE:
            if (m_bVertical) {
                element = AppendElement(pTarget, u"div");
            } else {
                element = AppendElement(pTarget, u"table");
                element->setAttribute(u"style", u"border-collapse:collapse;");
            }
            WriteChildren(pSource, element, nPass);
            break;
        case ELEM_FO_TABLE_ROW:
            WriteChildren(pSource, AppendElement(pTarget, m_bVertical ? u"div" : u"tr"), nPass);
            break;
        case ELEM_FO_TABLE_CELL:
            if (m_bVertical) {
                // No cell of its own: the content of each of its elements in the row's place.
                for (const IXMLDOMNodePtr& child : ElementChildren(pSource))
                    WriteChildren(child, pTarget, nPass);
                break;
            }
            element = AppendElement(pTarget, u"td");
            if (!style.empty()) element->setAttribute(u"style", style.c_str());
            WriteChildren(pSource, element, nPass);
            break;
        case ELEM_FO_INSTREAM_FOREIGN_OBJECT:
            WriteForeignObject(pSource, pTarget, part);
            break;
        case ELEM_FO_EXTERNAL_GRAPHIC:
            WritePicture(pSource, pTarget);
            break;
        default:
            // fo:root, the page masters, fo:static-content and the rest: their content only.
            WriteChildren(pSource, pTarget, nPass);
            break;
        }
        return TRUE;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    return FALSE;
}

// Copies the child list in document order. Text is created anew by the page's document, since the
// source nodes belong to the other DOM; comments and processing instructions are skipped. The
// result of WriteNode is not needed here, as a lost child must not stop its siblings.
BOOL CHtmlConverter::WriteChildren(const IXMLDOMNodePtr& pSource, const IXMLDOMNodePtr& pTarget, int nPass) {
    try {
        IXMLDOMNodeListPtr children = pSource->childNodes();
        const LONG n = children->length();
        for (LONG i = 0; i < n; ++i) {
            IXMLDOMNodePtr child = children->item(i);
            switch (child->nodeType()) {
            case NODE_ELEMENT:
                WriteNode(child, pTarget, nPass);
                break;
            case NODE_TEXT:
                pTarget->appendChild(m_pHtml->createTextNode(child->nodeValue().c_str()));
                break;
            case NODE_CDATA_SECTION:
                pTarget->appendChild(m_pHtml->createCDATASection(child->nodeValue().c_str()));
                break;
            default:
                break;
            }
        }
        return TRUE;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    return FALSE;
}

// Furigana: ruby with the base (the second block) in rb and the reading (the first) in rt.
// Kanbun: the base text only (the second run of the second block); reading marks and
// okurigana are left out. Any other: a span.
void CHtmlConverter::WriteInlineContainer(const IXMLDOMNodePtr& pSource, const IXMLDOMNodePtr& pTarget,
                                          const std::u16string& id, int nPass) {
    // The lists here count every child node, text included, so the positions below hold only when
    // no stray text lies between the blocks. The ruby test comes first and wins for an id that
    // contains both words.
    IXMLDOMNodeListPtr children = pSource->childNodes();
    if (id.find(u"ruby") != std::u16string::npos) {
        IXMLDOMElementPtr ruby = AppendElement(pTarget, u"ruby");
        // With fewer than two children the ruby element stays in the page, empty.
        if (children->length() < 2) return;
        IXMLDOMNodePtr reading = children->item(0), base = children->item(1);
        IXMLDOMElementPtr rb = AppendElement(ruby, u"rb");
        if (base->nodeType() == NODE_ELEMENT) WriteChildren(base, rb, nPass);
        IXMLDOMElementPtr rt = AppendElement(ruby, u"rt");
        if (reading->nodeType() == NODE_ELEMENT) WriteChildren(reading, rt, nPass);
        return;
    }
    if (id.find(u"kan") != std::u16string::npos) {
        if (children->length() < 3) return;
        IXMLDOMNodeListPtr line = children->item(1)->childNodes();
        if (line->length() < 3) return;
        IXMLDOMNodePtr base = line->item(1);
        // WriteNode rather than WriteChildren, so that the base run keeps its own span and style.
        if (base->nodeType() == NODE_ELEMENT) WriteNode(base, pTarget, nPass);
        return;
    }
    WriteChildren(pSource, AppendElement(pTarget, u"span"), nPass);
}

void CHtmlConverter::WriteForeignObject(const IXMLDOMNodePtr& pSource, const IXMLDOMNodePtr& pTarget,
                                        const CPartEntry& part) {
    // The items are handled in order, and those written before one that ends the object stay in
    // the page. Unknown element names are passed over without ending it.
    IXMLDOMNodeListPtr children = pSource->childNodes();
    const LONG n = children->length();
    for (LONG i = 0; i < n; ++i) {
        IXMLDOMNodePtr child = children->item(i);
        // An item that is hidden, or that is no element, ends the object.
        if (child->nodeType() != NODE_ELEMENT) return;
        IXMLDOMElementPtr item = child;
        const std::optional<std::u16string> visibility = item->getAttribute(u"visibility");
        if (visibility && *visibility == u"collapse") return;
        const std::u16string name = child->nodeName();
        if (name == u"dno" || name == u"no") {
            // Past the end of the part list a number has nothing to say.
            const CStringW number = name == u"dno" ? BigNumberText(part) : SmallNumberText(part);
            // An empty number leaves no span behind, whereas an empty score below still gets one.
            if (number.IsEmpty()) continue;
            IXMLDOMElementPtr span = AppendElement(pTarget, u"span");
            if (m_bVertical) span->setAttribute(u"style", kVerticalNumberStyle);
            span->appendChild(m_pHtml->createTextNode(number.GetString()));
        } else if (name == u"hai") {
            IXMLDOMElementPtr span = AppendElement(pTarget, u"span");
            const CStringW score = ScoreText(child, part);
            if (!score.IsEmpty()) span->appendChild(m_pHtml->createTextNode(score.GetString()));
        } else if (name == u"object") {
            WriteObject(child, pTarget);
        } else if (name == u"math") {
            WriteFormula(child, pTarget);
        }
    }
}

// The address is relative to the page: for page "test" and picture "a.png" it is
// "test.files\a.png".
std::u16string CHtmlConverter::ImageSource(const std::u16string& fileName) const {
    // The page's name is the file system's; the linked names are the print file's own.
    return PathToWide(m_strOutputName.GetString()) + u".files\\" + fileName;
}

CString CHtmlConverter::ImagePath(const CString& fileName) {
    // The folder is made when the first picture needs it, so a page without pictures gets none.
    // The thrown int is no CException; it ends in the catch-all of the WriteNode call that asked
    // for the picture.
    if (!EnsureFolder(m_strImageFolder)) throw 0;
    return m_strImageFolder + "/" + fileName;
}

// The img is added first and the picture drawn last, because the size is known only after all
// attributes have been read, in whatever order they come. The data attribute stays out of the
// style.
void CHtmlConverter::WriteObject(const IXMLDOMNodePtr& pObject, const IXMLDOMNodePtr& pTarget) {
    IXMLDOMElementPtr img = AppendElement(pTarget, u"img");
    CString linked, picture;
    bool hasData = false;
    SIZE size = {0, 0};
    std::u16string style;
    for (const auto& a : AttributesOf(pObject)) {
        if (a.first == u"data") {
            // Only a plain file name beside the print file is read.
            hasData = PlainLinkedName(a.second, &linked);
            // With a refused name the img has no src and nothing is drawn, but its other
            // attributes still form the style.
            if (!hasData) continue;
            picture = ObjectPictureName(linked);
            img->setAttribute(u"src", ImageSource(Wide(picture)).c_str());
            continue;
        }
        if (a.first == u"width") size.cx = ParseLength(CStringW(a.second.data(), (int)a.second.size()));
        if (a.first == u"height") size.cy = ParseLength(CStringW(a.second.data(), (int)a.second.size()));
        style += a.first + u":" + a.second + u"; ";
    }
    if (!style.empty()) img->setAttribute(u"style", style.c_str());
    if (hasData) RenderObject(m_strSourceDrive + m_strSourceDir + linked, size, picture);
}

// Loads the embedded object from its linked file and draws it into a PNG of the given name. Each
// early return leaves the img in the page without a new picture.
void CHtmlConverter::RenderObject(const CString& linkedFile, SIZE size, const CString& fileName) {
    CFile file;
    CFileException error;
    if (!file.Open(linkedFile, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        char text[256] = "";
        error.GetErrorMessage(text, sizeof text);
        ShowMessage(CStringW(PathToWide(text).c_str()));
        return;
    }
    COleClientItem item;
    try {
        CArchive ar(&file, CArchive::load, 4096);
        item.Serialize(ar);
    } catch (CException* e) {
        // A damaged object file draws nothing.
        e->Delete();
        return;
    }
    // The archive went out of scope with the try block, so nothing still reads through the file
    // when it is closed. Only a file that was read to the end without an exception is counted as
    // used.
    file.Close();
    m_UsedFiles.insert(linkedFile);

    // The size arrives in document units and is turned into pixels in place. A width or height
    // that was not given is still 0, so nothing is drawn.
    m_Mapper.DocToDeviceSize(&size);
    if (size.cx <= 0 || size.cy <= 0 || size.cx > kMaxObjectPixels || size.cy > kMaxObjectPixels) return;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    // The bitmap is made from the screen DC, not the memory DC: a new memory DC holds a monochrome
    // bitmap, and one compatible with it would lose the colours.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, size.cx, size.cy);
    ::ReleaseDC(nullptr, screen);
    try {
        if (memory && bitmap) {
            // A new bitmap has undefined content, so it is painted white before the object is
            // drawn. The old bitmap must be selected back before saving, because GetDIBits may not
            // be given a bitmap that is still selected into a DC.
            HGDIOBJ old = ::SelectObject(memory, bitmap);
            ::PatBlt(memory, 0, 0, size.cx, size.cy, WHITENESS);
            RECT area = {0, 0, size.cx, size.cy};
            item.Draw(CDC::FromHandle(memory), &area);
            ::SelectObject(memory, old);
            SaveBitmapAsPng(memory, bitmap, fileName);
        }
    } catch (...) {
        if (bitmap) ::DeleteObject(bitmap);
        if (memory) ::DeleteDC(memory);
        throw;
    }
    if (bitmap) ::DeleteObject(bitmap);
    if (memory) ::DeleteDC(memory);
}

void CHtmlConverter::WriteFormula(const IXMLDOMNodePtr& pMath, const IXMLDOMNodePtr& pTarget) {
    IXMLDOMElementPtr img = AppendElement(pTarget, u"img");
    char number[16];
    // At least two digits: page "test" gives "test01m.png", then "test02m.png", and the hundredth
    // is "test100m.png". The number is used up even when no bitmap comes out, so later names do
    // not depend on it.
    std::snprintf(number, sizeof number, "%02dm.png", m_nImageCounter++);
    const CString fileName = m_strOutputName + number;
    img->setAttribute(u"src", ImageSource(PathToWide(fileName.GetString())).c_str());
    img->setAttribute(u"style", u"vertical-align:middle;");
    CEditEditMath formula;
    formula.ReadMathML(pMath);
    // The bitmap belongs to this function from here on and is deleted on both ways out.
    HBITMAP bitmap = formula.RenderToBitmap();
    if (!bitmap) return;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    // SaveBitmapAsPng throws when the picture folder cannot be made, so the handles are released
    // before the exception goes on.
    try {
        SaveBitmapAsPng(memory, bitmap, fileName);
    } catch (...) {
        ::DeleteObject(bitmap);
        if (memory) ::DeleteDC(memory);
        throw;
    }
    ::DeleteObject(bitmap);
    if (memory) ::DeleteDC(memory);
}

// Adds the img, then copies the linked file into the picture folder, once for each name. A source
// that is missing or no regular file is not copied, though the img keeps its src.
void CHtmlConverter::WritePicture(const IXMLDOMNodePtr& pGraphic, const IXMLDOMNodePtr& pTarget) {
    IXMLDOMElementPtr img = AppendElement(pTarget, u"img");
    std::u16string style;
    CString copyFrom, copyTo;
    for (const auto& a : AttributesOf(pGraphic)) {
        if (a.first == u"src") {
            CString name;
            if (!PlainLinkedName(a.second, &name)) continue;
            img->setAttribute(u"src", ImageSource(a.second).c_str());
            copyFrom = m_strSourceDrive + m_strSourceDir + name;
            copyTo = name;
        } else if (!m_bVertical) {
            // A horizontal page takes over every attribute but src. In a vertical page only the
            // size is kept, with its sides exchanged: width="30pt" height="20pt" becomes
            // "height:30pt; width:20pt; ".
            style += a.first + u":" + a.second + u"; ";
        } else if (a.first == u"width") {
            // The page is turned in vertical writing, and so is the picture's box.
            style += u"height:" + a.second + u"; ";
        } else if (a.first == u"height") {
            style += u"width:" + a.second + u"; ";
        }
    }
    if (!style.empty()) img->setAttribute(u"style", style.c_str());
    if (copyTo.IsEmpty() || m_CopiedPictures.count(copyTo) || !IsRegularFile(copyFrom)) return;
    const CString destination = ImagePath(copyTo);
    // A picture that already lies in the folder is left alone. It must not enter m_UsedFiles
    // either, or deleting the sources would remove the file the page shows.
    if (destination == copyFrom) return;
    std::error_code ec;
    std::filesystem::copy_file(copyFrom.GetString(), destination.GetString(),
                               std::filesystem::copy_options::overwrite_existing, ec);
    // Errors come back in ec instead of as exceptions. A failed copy is not recorded, so the next
    // use of the same name tries again and the source is not deleted.
    if (ec) return;
    m_CopiedPictures.insert(copyTo);
    m_UsedFiles.insert(copyFrom);
}

// Turns the bitmap into a packed 24-bit DIB, header and pixels in one block, and hands that to the
// imaging library as PNG. It must not be selected into a DC at this point.
void CHtmlConverter::SaveBitmapAsPng(HDC hdc, HBITMAP hBitmap, const CString& fileName) {
    BITMAP info{};
    if (!::GetObjectA(hBitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return;
    const CString path = ImagePath(fileName);
    // DIB rows are padded to whole 32-bit words: 5 pixels are 120 bits, which gives 4 words or 16
    // bytes, one more than the 15 in use.
    const size_t stride = (((size_t)info.bmWidth * 24 + 31) / 32) * 4;
    const size_t bytes = sizeof(BITMAPINFOHEADER) + stride * (size_t)info.bmHeight;
    // The block is zeroed, so the header fields not set below, such as the resolution and the
    // colour counts, are 0.
    HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (!dib) return;
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = info.bmWidth;
    header->biHeight = info.bmHeight;
    header->biPlanes = 1;
    header->biBitCount = 24;
    header->biCompression = BI_RGB;
    header->biSizeImage = (DWORD)(stride * (size_t)info.bmHeight);
    // A 24-bit DIB has no colour table, so the pixels start right behind the header.
    const int lines = ::GetDIBits(hdc, hBitmap, 0, (UINT)info.bmHeight, header + 1,
                                  reinterpret_cast<BITMAPINFO*>(header), DIB_RGB_COLORS);
    GlobalUnlock(dib);
    // Anything short of the full height is given up, so no partly filled picture is saved.
    if (lines != info.bmHeight) {
        GlobalFree(dib);
        return;
    }
    IMAGE_BITMAP image{};
    if (ImageConvertFromDIB(&image, dib) != IMAGE_SUCCESS) return;
    ImageSaveFile(path.GetString(), &image, IMAGE_FORMAT_PNG, 8, 2, nullptr);
    ImageFreeBitmap(&image);
}
