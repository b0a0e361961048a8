// The stand-in's automation objects. Each holds a reference to its document's object, so the
// model lives as long as anything reaches it; members map onto the model's operations.
#include "platform/wordml/WordServer.h"

#include "platform/afx/Archive.h"
#include "platform/afx/MemFile.h"
#include "platform/afxwin/UiServices.h"
#include "platform/automation/DispatchObject.h"
#include "platform/automation/ProgIdRegistry.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/GdiApi.h"
#include "platform/imaging/DibImage.h"
#include "platform/ole/OleClientItem.h"
#include "platform/win/CodePage.h"
#include "platform/win/MulDiv.h"
#include "platform/wordml/OleCompound.h"
#include "platform/wordml/WordModel.h"
#include "platform/wordml/WordPackage.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// WordRegisterFactory ties this name to WordCreateApplication, so a caller that asks for the class
// by this name gets a CWmlApplication.
const char kProgId[] = "Word.Application";
// A point is 1/72 inch, so one pixel is 72 / 96 = 0.75 points: a picture 200 pixels wide becomes
// 150 points wide.
const double kPointsPerPixel = 0.75; // pictures come at 96 dots per inch

// Word's numbers for what the export asks.
enum {
    kUnitCharacter = 1,
    kGoToPage = 1,
    kPageBreak = 7,
    kInfoHorizontalPositionRelativeToPage = 5,
    kInfoActiveEndPageNumber = 3,
    kInfoWithInTable = 12,
    kWidthPoints = 3,
};

// The map is built on the first call, so a presenter can be set at any time, even during static
// initialization. WordSetObjectPresenter writes through the returned reference and ObjectFromFile
// reads the same map.
std::map<CString, CWordObjectPresenter>& Presenters() {
    static std::map<CString, CWordObjectPresenter> presenters;
    return presenters;
}

// SaveWordPackage takes its path as UTF-8, while automation strings arrive as UTF-16. The size is
// passed along, so the string needs no terminator.
std::string Utf8Path(const std::u16string& s) {
    return QString::fromUtf16(s.data(), (qsizetype)s.size()).toUtf8().toStdString();
}

// Widens text in the ANSI code page in two calls, the first for the length and the second for the
// characters. With -1 as the source length the count includes the terminator: "ab" gives 3, and
// the last resize cuts the result back to 2 characters.
std::u16string Wide(const CString& s) {
    const int n = MultiByteToWideChar(CP_ACP, 0, s, -1, nullptr, 0);
    // 0 is a failed conversion and 1 is a lone terminator. Both come back as an empty string, so
    // callers cannot tell bad text from no text.
    if (n <= 1) return std::u16string();
    std::u16string out((size_t)n, u'\0');
    MultiByteToWideChar(CP_ACP, 0, s, -1, &out[0], n);
    out.resize((size_t)n - 1);
    return out;
}

// An empty vector means that the image could not be encoded. ObjectFromClipboard tests for that
// after the call, as there a missing picture and a failed one end in the same error.
std::vector<BYTE> PngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return {};
    return std::vector<BYTE>(bytes.begin(), bytes.end());
}

// The document's object: owner of the model; every other object holds it.
class CWmlDocumentObj;
class CWmlApplication;

// Base of the objects that work on one document. It holds a counted reference to the document's
// object and reaches the model through it, so a caller may keep a font or a range after dropping
// the document. Its members are defined after CWmlDocumentObj, since they need the complete type.
class CWmlPart : public CDispatchObject {
public:
    explicit CWmlPart(CWmlDocumentObj* doc);

protected:
    // Protected, because these objects are shared by reference count: they end through Release,
    // not through a delete by whoever made them.
    ~CWmlPart() override;
    CWmlDocument& Doc() const;
    // Counted: the constructor adds the reference and the destructor gives it back. Derived
    // classes pass this pointer on when they make further objects, and those take a reference of
    // their own.
    CWmlDocumentObj* m_pDoc;
};

// Who a formatting object acts on: the live selection, or a range taken when it was made.
struct CTarget {
    // When true, range is ignored and the document's selection is looked up anew at each use, so
    // the same formatting object follows the selection as it moves.
    bool selection = true;
    CWmlRange range;
};

// Paragraph formatting for either kind of target. Selection.ParagraphFormat passes a default
// CTarget, which means the live selection, and Range.ParagraphFormat passes its own stored range.
class CWmlParagraphFormatObj : public CWmlPart {
public:
    CWmlParagraphFormatObj(CWmlDocumentObj* doc, CTarget target) : CWmlPart(doc), m_target(target) {}

    // Calls f on the properties of each paragraph the target touches. Formatting belongs to the
    // whole paragraph, so a target that covers only part of one still changes all of it.
    template <class F> void Each(F f) {
        for (CWmlParagraph* p : Doc().Paragraphs(m_target.selection ? Doc().selection : m_target.range))
            f(p->props);
    }
    // One body serves both directions of a property, and the pointer to member picks the field.
    // isDouble chooses how the value crosses the automation border: lengths travel as doubles,
    // while the alignment and rule codes travel as longs.
    template <class T> void Property(CDispatchCall& call, T CWmlParaProps::*field, bool isDouble) {
        if (call.IsPut()) {
            // Read once, before the loop, so that a value which cannot be converted is found out
            // before any paragraph has been changed.
            const T v = isDouble ? (T)call.Double(0) : (T)call.Long(0);
            Each([&](CWmlParaProps& p) { p.*field = v; });
            return;
        }
        const std::vector<CWmlParagraph*> ps =
            Doc().Paragraphs(m_target.selection ? Doc().selection : m_target.range);
        // Paragraphs that differ are not reported as mixed: the first one speaks for the target. A
        // target without paragraphs reads as zero.
        const T v = ps.empty() ? T() : ps.front()->props.*field;
        if (isDouble)
            call.ReturnDouble((double)v);
        else
            call.ReturnLong((LONG)v);
    }
    void Alignment(CDispatchCall& c) { Property(c, &CWmlParaProps::alignment, false); }
    void LineSpacingRule(CDispatchCall& c) { Property(c, &CWmlParaProps::lineSpacingRule, false); }
    void BaseLineAlignment(CDispatchCall& c) { Property(c, &CWmlParaProps::baseLineAlignment, false); }
    void LeftIndent(CDispatchCall& c) { Property(c, &CWmlParaProps::leftIndent, true); }
    void RightIndent(CDispatchCall& c) { Property(c, &CWmlParaProps::rightIndent, true); }
    void LineSpacing(CDispatchCall& c) { Property(c, &CWmlParaProps::lineSpacing, true); }

protected:
    const CDispatchTable& GetDispatchTable() const override {
        // A member entered with both flags gets reads and writes in the same method, which tells
        // them apart with IsPut.
        const WORD prop = DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT;
        using T = CWmlParagraphFormatObj;
        // Static, so the table is built on the first call and then shared by the objects of the
        // class. That works because its entries hold functions and no object state.
        static const CDispatchTable table{
            {u"Alignment", 0, prop, &Member<T, &T::Alignment>},
            {u"LineSpacingRule", 0, prop, &Member<T, &T::LineSpacingRule>},
            {u"BaseLineAlignment", 0, prop, &Member<T, &T::BaseLineAlignment>},
            {u"LeftIndent", 0, prop, &Member<T, &T::LeftIndent>},
            {u"RightIndent", 0, prop, &Member<T, &T::RightIndent>},
            {u"LineSpacing", 0, prop, &Member<T, &T::LineSpacing>},
        };
        return table;
    }

private:
    CTarget m_target;
};

// The selection's character formatting, and what is typed next.
void ChangeSelectionFont(CWmlDocument& doc, const std::function<void(CWmlRunProps&)>& change) {
    // Runs before insertProps changes. The callback gets one set of properties at a time and edits
    // it in place, so a field it does not touch keeps its value in each run.
    doc.ApplyRunProps(doc.selection, change);
    change(doc.insertProps);
}

// The border of the selected characters, kept as one line style number in the run properties. A
// read gives the style for text about to be typed and does not inspect the selected text.
class CWmlBorderObj : public CWmlPart {
public:
    using CWmlPart::CWmlPart;
    void LineStyle(CDispatchCall& call) {
        if (!call.IsPut()) return call.ReturnLong(Doc().insertProps.borderLineStyle);
        const int v = call.Long(0);
        ChangeSelectionFont(Doc(), [v](CWmlRunProps& p) { p.borderLineStyle = v; });
    }

protected:
    const CDispatchTable& GetDispatchTable() const override {
        using T = CWmlBorderObj;
        static const CDispatchTable table{
            {u"LineStyle", 0, DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT, &Member<T, &T::LineStyle>},
        };
        return table;
    }
};

class CWmlBordersObj : public CWmlPart {
public:
    using CWmlPart::CWmlPart;
    // A character has one border all round: every item is it.
    void Item(CDispatchCall& call) {
        // The index is read but its value is not used, so different indexes lead to the same
        // border.
        call.Long(0);
        call.ReturnObject(new CWmlBorderObj(m_pDoc));
    }

protected:
    const CDispatchTable& GetDispatchTable() const override {
        using T = CWmlBordersObj;
        static const CDispatchTable table{
            {u"Item", 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &Member<T, &T::Item>},
        };
        return table;
    }
};

// Character shading, kept as two separate run properties. Setting the texture leaves the
// background color as it was, and the other way round.
class CWmlShadingObj : public CWmlPart {
public:
    using CWmlPart::CWmlPart;
    void BackgroundPatternColorIndex(CDispatchCall& call) {
        if (!call.IsPut()) return call.ReturnLong(Doc().insertProps.shadingColorIndex);
        const int v = call.Long(0);
        ChangeSelectionFont(Doc(), [v](CWmlRunProps& p) { p.shadingColorIndex = v; });
    }
    void Texture(CDispatchCall& call) {
        if (!call.IsPut()) return call.ReturnLong(Doc().insertProps.texture);
        const int v = call.Long(0);
        ChangeSelectionFont(Doc(), [v](CWmlRunProps& p) { p.texture = v; });
    }

protected:
    const CDispatchTable& GetDispatchTable() const override {
        const WORD prop = DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT;
        using T = CWmlShadingObj;
        static const CDispatchTable table{
            {u"BackgroundPatternColorIndex", 0, prop, &Member<T, &T::BackgroundPatternColorIndex>},
            {u"Texture", 0, prop, &Member<T, &T::Texture>},
        };
        return table;
    }
};

// The selection's font. Writes go through ChangeSelectionFont and reads come from insertProps, so
// a selection with mixed fonts reads as one value. The object stores no formatting of its own, and
// two font objects of one document therefore show the same state.
class CWmlFontObj : public CWmlPart {
public:
    using CWmlPart::CWmlPart;

    // put receives the properties to change and may be called for several of them, get receives
    // insertProps just once. The members below convert the argument before they come here, so put
    // only assigns a value that is ready.
    template <class F, class G> void Property(CDispatchCall& call, F put, G get) {
        if (call.IsPut())
            ChangeSelectionFont(Doc(), [&](CWmlRunProps& p) { put(p, call); });
        else
            get(Doc().insertProps, call);
    }
    void Name(CDispatchCall& c) {
        // A read carries no value, so the argument is touched only on a put. The same guard stands
        // in Size, LongField and Script.
        const std::u16string v = c.IsPut() ? c.String(0) : std::u16string();
        Property(
            c, [&](CWmlRunProps& p, CDispatchCall&) { p.font = v; },
            [](const CWmlRunProps& p, CDispatchCall& r) { r.ReturnString(p.font); });
    }
    void Size(CDispatchCall& c) {
        const double v = c.IsPut() ? c.Double(0) : 0;
        // Checked before Property is called, so a refused size changes neither the selected text
        // nor insertProps. 1 and 1638 themselves are accepted.
        if (c.IsPut() && (v < 1 || v > 1638)) CDispatchCall::Raise(u"The font size is out of range.");
        Property(
            c, [&](CWmlRunProps& p, CDispatchCall&) { p.size = v; },
            [](const CWmlRunProps& p, CDispatchCall& r) { r.ReturnDouble(p.size); });
    }
    // Shared by the properties that cross as longs. T is the type of the field, so the value is
    // cast on the way in and back to LONG on the way out. No range is checked here.
    template <class T> void LongField(CDispatchCall& c, T CWmlRunProps::*field) {
        const LONG v = c.IsPut() ? c.Long(0) : 0;
        Property(
            c, [&](CWmlRunProps& p, CDispatchCall&) { p.*field = (T)v; },
            [&](const CWmlRunProps& p, CDispatchCall& r) { r.ReturnLong((LONG)(p.*field)); });
    }
    void Bold(CDispatchCall& c) { LongField(c, &CWmlRunProps::bold); }
    void Italic(CDispatchCall& c) { LongField(c, &CWmlRunProps::italic); }
    void StrikeThrough(CDispatchCall& c) { LongField(c, &CWmlRunProps::strike); }
    void ColorIndex(CDispatchCall& c) { LongField(c, &CWmlRunProps::colorIndex); }
    void Underline(CDispatchCall& c) { LongField(c, &CWmlRunProps::underline); }
    void Scaling(CDispatchCall& c) { LongField(c, &CWmlRunProps::scaling); }
    // Switching one script on switches the other off.
    void Script(CDispatchCall& c, int which) {
        const bool on = c.IsPut() && c.Long(0) != 0;
        Property(
            c,
            [&](CWmlRunProps& p, CDispatchCall&) {
                if (on)
                    p.script = which;
                else if (p.script == which)
                    p.script = 0;
            },
            [&](const CWmlRunProps& p, CDispatchCall& r) { r.ReturnLong(p.script == which ? -1 : 0); });
    }
    void Subscript(CDispatchCall& c) { Script(c, 1); }
    void Superscript(CDispatchCall& c) { Script(c, 2); }
    void Borders(CDispatchCall& c) { c.ReturnObject(new CWmlBordersObj(m_pDoc)); }
    void Shading(CDispatchCall& c) { c.ReturnObject(new CWmlShadingObj(m_pDoc)); }

protected:
    const CDispatchTable& GetDispatchTable() const override {
        const WORD prop = DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT;
        using T = CWmlFontObj;
        static const CDispatchTable table{
            {u"Name", 0, prop, &Member<T, &T::Name>},
            {u"Size", 0, prop, &Member<T, &T::Size>},
            {u"Bold", 0, prop, &Member<T, &T::Bold>},
            {u"Italic", 0, prop, &Member<T, &T::Italic>},
            {u"StrikeThrough", 0, prop, &Member<T, &T::StrikeThrough>},
            {u"ColorIndex", 0, prop, &Member<T, &T::ColorIndex>},
            {u"Underline", 0, prop, &Member<T, &T::Underline>},
            {u"Scaling", 0, prop, &Member<T, &T::Scaling>},
            {u"Subscript", 0, prop, &Member<T, &T::Subscript>},
            {u"Superscript", 0, prop, &Member<T, &T::Superscript>},
            {u"Borders", 0, DISPATCH_PROPERTYGET, &Member<T, &T::Borders>},
            {u"Shading", 0, DISPATCH_PROPERTYGET, &Member<T, &T::Shading>},
        };
        return table;
    }
};

// A range copied when the object was made. Moving the selection afterwards does not move it;
// Select goes the other way and makes the stored range the selection.
class CWmlRangeObj : public CWmlPart {
public:
    CWmlRangeObj(CWmlDocumentObj* doc, const CWmlRange& range) : CWmlPart(doc), m_range(range) {}
    // For CWmlTablesObj::Add, which gets this object back as an argument and needs the range
    // inside it.
    const CWmlRange& Range() const { return m_range; }

    void Select(CDispatchCall&) { Doc().selection = m_range; }
    void ParagraphFormat(CDispatchCall& c) {
        c.ReturnObject(new CWmlParagraphFormatObj(m_pDoc, CTarget{false, m_range}));
    }
    // Puts a reading above the text of the range. Only the text has no default: a call with the
    // text alone gets alignment 0, raise 0, size 5 and an empty font name.
    void PhoneticGuide(CDispatchCall& c) {
        auto ruby = std::make_shared<CWmlRuby>();
        ruby->text = c.String(0);
        ruby->alignment = c.Long(1, 0);
        ruby->raise = c.IsMissing(2) ? 0 : c.Double(2);
        ruby->size = c.IsMissing(3) ? 5 : c.Double(3);
        ruby->font = c.IsMissing(4) ? std::u16string() : c.String(4);
        // Tested before MakeRuby, so an empty reading leaves the document as it was.
        if (ruby->text.empty()) CDispatchCall::Raise(u"The phonetic guide has no text.");
        if (!Doc().MakeRuby(m_range, ruby)) CDispatchCall::Raise(u"The range cannot take a phonetic guide.");
    }

protected:
    const CDispatchTable& GetDispatchTable() const override {
        using T = CWmlRangeObj;
        static const CDispatchTable table{
            {u"Select", 0, DISPATCH_METHOD, &Member<T, &T::Select>},
            {u"ParagraphFormat", 0, DISPATCH_PROPERTYGET, &Member<T, &T::ParagraphFormat>},
            {u"PhoneticGuide", 0, DISPATCH_METHOD, &Member<T, &T::PhoneticGuide>},
        };
        return table;
    }

private:
    CWmlRange m_range;
};

// Refers to an inline object that the document owns. The pointer is not counted and may outlive
// its object, so it must not be used directly: go through Object, which first looks it up in the
// document.
class CWmlInlineShapeObj : public CWmlPart {
public:
    CWmlInlineShapeObj(CWmlDocumentObj* doc, CWmlInlineObject* object) : CWmlPart(doc), m_pObject(object) {}
    CWmlInlineObject* Object() const {
        // Compares addresses only and does not follow m_pObject, since the object behind it may be
        // gone. The pointer handed out is the one found in the document.
        for (CWmlInlineObject* o : Doc().InlineObjects())
            if (o == m_pObject) return o;
        // Raise leaves by exception, so the method has no return after it and callers need no test
        // for null.
        CDispatchCall::Raise(u"The shape has been deleted.");
    }
    // Width and height in points, stored separately: setting one does not scale the other. Zero
    // and negative sizes are refused, and the object is looked up before the value is read, so a
    // deleted shape is reported first.
    void Size(CDispatchCall& c, double CWmlPicture::*field) {
        CWmlInlineObject* o = Object();
        if (!c.IsPut()) return c.ReturnDouble(o->picture.*field);
        const double v = c.Double(0);
        if (v <= 0) CDispatchCall::Raise(u"The size is out of range.");
        o->picture.*field = v;
    }
    void Width(CDispatchCall& c) { Size(c, &CWmlPicture::width); }
    void Height(CDispatchCall& c) { Size(c, &CWmlPicture::height); }

protected:
    const CDispatchTable& GetDispatchTable() const override {
        const WORD prop = DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT;
        using T = CWmlInlineShapeObj;
        static const CDispatchTable table{
            {u"Width", 0, prop, &Member<T, &T::Width>},
            {u"Height", 0, prop, &Member<T, &T::Height>},
        };
        return table;
    }

private:
    CWmlInlineObject* m_pObject;
};

// The servers a document keeps running while objects are added to it, one per class: a sheet
// of a hundred formulas starts the formula editor once, not a hundred times. Saving or closing
// the document ends them.
class CWmlServers {
public:
    // Finds the client item of the class or makes one. The items sit behind unique_ptr, so a
    // returned reference stays good when the vector grows for another class. It ends with CloseAll
    // and must not be kept beyond that.
    COleClientItem& For(const CLSID& clsid) {
        for (auto& s : m_items)
            if (s.first == clsid) return *s.second;
        m_items.emplace_back(clsid, std::make_unique<COleClientItem>());
        return *m_items.back().second;
    }
    void CloseAll() {
        // Closed without saving: what the document needs was already copied into its own inline
        // object, so the server's state can be dropped. Clearing the list afterwards makes a
        // second call do nothing, and the next For starts a fresh item.
        for (auto& s : m_items) s.second->Close(OLECLOSE_NOSAVE);
        m_items.clear();
    }
    // Covers a document that is dropped without being saved, as its servers would otherwise have
    // no one to close them.
    ~CWmlServers() { CloseAll(); }

private:
    std::vector<std::pair<CLSID, std::unique_ptr<COleClientItem>>> m_items;
};

// Declared ahead because CWmlDocumentObj is not complete at this point. The body follows that
// class.
CWmlServers& ServersOf(CWmlDocumentObj* doc);

// An embedded object of a registered class from a file of its native data.
// A class without a presenter of its own is asked of its server, as Word does: the server loads
// the file, and its native data, extent and presentation make the object.
std::shared_ptr<CWmlInlineObject> ObjectFromServer(CWmlServers& servers, const COleClassInfo& info,
                                                   const std::u16string& path) {
    // The item belongs to the servers and stays loaded after this function, so the next object of
    // the class can reuse the running server. Everything the new object needs must therefore be
    // copied out of the item here.
    COleClientItem& item = servers.For(info.clsid);
    const QByteArray local = QString::fromStdU16String(path).toLocal8Bit();
    if (!item.LoadFromFileKeepingServer(local.constData(), info.clsid))
        CDispatchCall::Raise(u"The object of class " + Wide(info.strProgID) + u" cannot be made: " +
                             Wide(item.GetLastErrorText()));
    SIZE extent{0, 0};
    // The extent sets both the bitmap's size and the size in points, so an object without a
    // positive width and height cannot go on.
    if (!item.GetCachedExtent(&extent) || extent.cx <= 0 || extent.cy <= 0)
        CDispatchCall::Raise(u"The object of class " + Wide(info.strProgID) + u" has no size.");
    // The presentation played at 96 dots per inch into a white picture of the object's size.
    const int w = std::max(1, MulDiv(extent.cx, 96, 2540)), h = std::max(1, MulDiv(extent.cy, 96, 2540));
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(w, h, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // A new bitmap has no defined content, and a presentation need not paint its whole area. What
    // it leaves out shows white.
    PatBlt(dc, 0, 0, w, h, WHITENESS);
    CDC cdc;
    cdc.Attach(dc);
    RECT bounds{0, 0, w, h};
    const BOOL drawn = item.Draw(&cdc, &bounds);
    // The CDC only borrows the handle. Without Detach its destructor would delete the DC, which is
    // still needed here and is deleted by hand below.
    cdc.Detach();
    // The bitmap has to leave the DC before DeleteObject, since GDI does not delete a bitmap that
    // is still selected.
    SelectObject(dc, old);
    QImage picture;
    // The image belongs to the bitmap, so the picture is taken before the bitmap is deleted.
    // Without an image, picture stays null and the test below reports it.
    if (const QImage* image = GetBitmapImage(bitmap)) picture = image->convertToFormat(QImage::Format_RGB32);
    DeleteObject(bitmap);
    DeleteDC(dc);
    // The result of Draw is tested only after the handles are released: Raise does not come back,
    // and an earlier test would leave them behind.
    if (!drawn || picture.isNull())
        CDispatchCall::Raise(u"The object of class " + Wide(info.strProgID) + u" cannot be drawn.");
    COleCompoundObject compound;
    compound.clsid = info.clsid;
    compound.progId = info.strProgID;
    compound.userType = info.strUserType;
    // The native data comes from the server's item and not from the file, so it is what the server
    // made of the file.
    compound.native = item.GetNativeData();
    auto object = std::make_shared<CWmlInlineObject>();
    if (!WriteOleCompoundObject(compound, &object->compound))
        CDispatchCall::Raise(u"The object cannot be stored.");
    object->progId = Wide(info.strProgID);
    object->picture.png = PngOf(picture);
    // Computed from the extent and not from the pixels, so the size keeps the precision that
    // rounding to whole pixels loses.
    object->picture.width = extent.cx * 72.0 / 2540;
    object->picture.height = extent.cy * 72.0 / 2540;
    return object;
}

// Makes the object for AddOLEObject. The class must be registered and the file readable. A
// presenter, if the class has one, draws the picture straight from the file's bytes, and no server
// is started; otherwise ObjectFromServer does the work. Each failure raises before the document is
// touched.
std::shared_ptr<CWmlInlineObject> ObjectFromFile(CWmlServers& servers, const CString& progId,
                                                 const std::u16string& path) {
    COleClassInfo info;
    if (!COleClassRegistry::LookupProgID(progId, &info))
        CDispatchCall::Raise(u"The class " + Wide(progId) + u" is not registered.");
    QFile file(QString::fromStdU16String(path));
    if (!file.open(QIODevice::ReadOnly)) CDispatchCall::Raise(u"The file " + path + u" cannot be read.");
    const QByteArray bytes = file.readAll();
    COleCompoundObject compound;
    compound.clsid = info.clsid;
    compound.progId = info.strProgID;
    compound.userType = info.strUserType;
    // With a presenter the file's bytes are stored unchanged as the object's native data, so the
    // file must already be in the form the class expects.
    compound.native.assign(bytes.begin(), bytes.end());
    QImage picture;
    // Looked up by the ProgID the registry returned and not by the caller's spelling. A presenter
    // has to be set under that same name to be found.
    auto presenter = Presenters().find(info.strProgID);
    if (presenter == Presenters().end()) return ObjectFromServer(servers, info, path);
    if (!presenter->second(compound.native, &picture) || picture.isNull())
        CDispatchCall::Raise(u"The object of class " + Wide(progId) + u" cannot be drawn.");
    auto object = std::make_shared<CWmlInlineObject>();
    if (!WriteOleCompoundObject(compound, &object->compound))
        CDispatchCall::Raise(u"The object cannot be stored.");
    object->progId = Wide(info.strProgID);
    object->picture.png = PngOf(picture);
    // A presenter gives no extent, so its picture defines the size: 400 by 100 pixels make an
    // object of 300 by 75 points.
    object->picture.width = picture.width() * kPointsPerPixel;
    object->picture.height = picture.height() * kPointsPerPixel;
    return object;
}

// What the clipboard holds: an embedded object (its stored form and its picture) or a picture.
std::shared_ptr<CWmlInlineObject> ObjectFromClipboard() {
    CUiServices* ui = AfxGetUiServices();
    std::vector<BYTE> dib, embedded;
    const UINT embedFormat = RegisterClipboardFormatA(kEmbedSourceFormat);
    ui->GetClipboard(CF_DIB, dib);
    if (embedFormat) ui->GetClipboard(embedFormat, embedded);
    if (dib.empty() && embedded.empty()) CDispatchCall::Raise(u"The clipboard holds nothing to paste.");
    const QImage image = dib.empty() ? QImage() : DibToImage(dib.data(), dib.size());
    // A DIB that is there but cannot be read is an error even when an embedded object came with
    // it. An absent DIB goes on for now and meets the test for an empty picture at the end.
    if (!dib.empty() && image.isNull()) CDispatchCall::Raise(u"The picture on the clipboard is damaged.");
    auto object = std::make_shared<CWmlInlineObject>();
    // A first size from the pixels, which the extent of an embedded object replaces below if it is
    // positive.
    object->picture.width = image.width() * kPointsPerPixel;
    object->picture.height = image.height() * kPointsPerPixel;
    if (!embedded.empty()) {
        COleClientItem item;
        try {
            // The clipboard bytes are an archive of a client item, so Serialize reads them back
            // from memory. Cut or altered data shows as an MFC exception.
            CMemFile file(embedded.data(), (UINT)embedded.size());
            CArchive ar(&file, CArchive::load);
            item.Serialize(ar);
        } catch (CException* e) {
            // MFC exceptions are made on the heap, and the catcher deletes them. It comes before
            // Raise, which leaves the function.
            e->Delete();
            CDispatchCall::Raise(u"The object on the clipboard is damaged.");
        }
        COleCompoundObject compound;
        item.GetClassID(&compound.clsid);
        compound.native = item.GetNativeData();
        COleClassInfo info;
        // An object whose class is not registered can still be pasted: it is stored under its
        // class id, with the ProgID and the type name left empty.
        if (COleClassRegistry::Lookup(compound.clsid, &info)) {
            compound.progId = info.strProgID;
            compound.userType = info.strUserType;
        }
        if (!WriteOleCompoundObject(compound, &object->compound))
            CDispatchCall::Raise(u"The object cannot be stored.");
        object->progId = Wide(compound.progId);
        SIZE extent{0, 0};
        if (item.GetCachedExtent(&extent) && extent.cx > 0 && extent.cy > 0) {
            // The extent is in hundredths of a millimetre: 2540 gives 2540 * 72.0 / 2540 = 72
            // points, one inch.
            object->picture.width = extent.cx * 72.0 / 2540;
            object->picture.height = extent.cy * 72.0 / 2540;
        }
    }
    if (!image.isNull()) object->picture.png = PngOf(image);
    // Catches an object that came without a DIB as well as an image that could not be encoded.
    if (object->picture.png.empty()) CDispatchCall::Raise(u"The object on the clipboard has no picture.");
    return object;
}

// The inline shapes of the whole document or of the selection, as m_bSelection says. The list is
// gathered anew for each call, so an index holds only until the document or the selection changes.
class CWmlInlineShapesObj : public CWmlPart {
public:
    CWmlInlineShapesObj(CWmlDocumentObj* doc, bool selection) : CWmlPart(doc), m_bSelection(selection) {}

    std::vector<CWmlInlineObject*> Shapes() const {
        if (!m_bSelection) return Doc().InlineObjects();
        std::vector<CWmlInlineObject*> out;
        // Works by whole paragraphs: a shape counts if its paragraph is touched by the selection,
        // even when the shape itself lies outside it. A bare caret therefore reaches the shapes of
        // its paragraph.
        for (CWmlParagraph* p : Doc().Paragraphs(Doc().selection))
            for (CWmlAtom& a : p->atoms)
                if (a.kind == CWmlAtom::Inline && a.object) out.push_back(a.object.get());
        return out;
    }
    void Count(CDispatchCall& c) { c.ReturnLong((LONG)Shapes().size()); }
    void Item(CDispatchCall& c) {
        const std::vector<CWmlInlineObject*> shapes = Shapes();
        const LONG n = c.Long(0);
        // Members count from 1, as automation collections do. The test for n < 1 comes first, so
        // the cast to size_t never sees a negative number.
        if (n < 1 || (size_t)n > shapes.size())
            CDispatchCall::Raise(u"The requested member of the collection does not exist.");
        c.ReturnObject(new CWmlInlineShapeObj(m_pDoc, shapes[n - 1]));
    }
    // Takes the class, the file and an optional flag for linking, which must be false. The object
    // is complete before InsertInline runs, so an error in making it leaves the text alone. A
    // server started for it keeps running until the document is saved or released.
    void AddOLEObject(CDispatchCall& c) {
        if (c.IsMissing(0) || c.IsMissing(1))
            CDispatchCall::Raise(u"An object needs its class and its file.");
        if (!c.IsMissing(2) && c.Bool(2)) CDispatchCall::Raise(u"Linked objects are not supported.");
        std::shared_ptr<CWmlInlineObject> object =
            ObjectFromFile(ServersOf(m_pDoc), CString(c.String(0).c_str()), c.String(1));
        Doc().InsertInline(object);
        // The shape object keeps the address of the object just inserted and later looks for that
        // address among the document's inline objects.
        c.ReturnObject(new CWmlInlineShapeObj(m_pDoc, object.get()));
    }

protected:
    const CDispatchTable& GetDispatchTable() const override {
        using T = CWmlInlineShapesObj;
        static const CDispatchTable table{
            {u"Count", 0, DISPATCH_PROPERTYGET, &Member<T, &T::Count>},
            {u"Item", 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &Member<T, &T::Item>},
            {u"AddOLEObject", 0, DISPATCH_METHOD, &Member<T, &T::AddOLEObject>},
        };
        return table;
    }

private:
    bool m_bSelection;
};

// A table the object was made for, while the document still holds it.
class CWmlTablePart : public CWmlPart {
public:
    CWmlTablePart(CWmlDocumentObj* doc, CWmlTable* table) : CWmlPart(doc), m_pTable(table) {}
    // Use this in place of m_pTable, which may point to a table that is gone. It raises when the
    // document no longer holds the table, so its result needs no test for null.
    CWmlTable* Table() const;

protected:
    CWmlTable* m_pTable;
};

class CWmlRowObj : public CWmlTablePart {
public:
    // row counts from 1 and is checked by CWmlRowsObj::Item, the caller that makes these objects.
    // rowHeights counts from 0, hence the m_nRow - 1 in Height.
    CWmlRowObj(CWmlDocumentObj* doc, CWmlTable* table, int row) : CWmlTablePart(doc, table), m_nRow(row) {}
    void Height(CDispatchCall& c) {
        CWmlTable* t = Table();
        if (!c.IsPut()) return c.ReturnDouble(t->rowHeights[m_nRow - 1]);
        const double v = c.Double(0);
        if (v < 0) CDispatchCall::Raise(u"The height is out of range.");
        t->rowHeights[m_nRow - 1] = v;
    }

protected:
    const CDispatchTable& GetDispatchTable() const override {
        using T = CWmlRowObj;
        static const CDispatchTable table{
            {u"Height", 0, DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT, &Member<T, &T::Height>},
        };
        return table;
    }

private:
    int m_nRow;
};

class CWmlRowsObj : public CWmlTablePart {
public:
    using CWmlTablePart::CWmlTablePart;
    void Count(CDispatchCall& c) { c.ReturnLong(Table()->Rows()); }
    void Item(CDispatchCall& c) {
        const LONG n = c.Long(0);
        if (n < 1 || n > Table()->Rows())
            CDispatchCall::Raise(u"The requested member of the collection does not exist.");
        // m_pTable can be passed on directly, because the range test just above went through Table
        // and so proved the table is still there.
        c.ReturnObject(new CWmlRowObj(m_pDoc, m_pTable, n));
    }
    // The rows' left edge: where the table stands.
    void LeftIndent(CDispatchCall& c) {
        if (!c.IsPut()) return c.ReturnDouble(Table()->leftIndent);
        Table()->leftIndent = c.Double(0);
    }
    // Stores a numeric setting under its member number and gives it back. Nothing else in this
    // class reads these values, so they do not change the rows.
    static void Kept(CDispatchObject& self, CDispatchCall& c, long id) {
        CWmlTable* t = static_cast<CWmlRowsObj&>(self).Table();
        if (c.IsPut())
            t->kept[id] = c.Double(0);
        else
            c.ReturnDouble(t->kept[id]);
    }
    // A dispatch table entry is a plain function without room for an argument, so the member
    // number is fixed as a template parameter, and each number gets a function of its own.
    template <long Id> static void KeptMember(CDispatchObject& self, CDispatchCall& c) { Kept(self, c, Id); }

protected:
    const CDispatchTable& GetDispatchTable() const override {
        const WORD prop = DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT;
        using T = CWmlRowsObj;
        static const CDispatchTable table{
            {u"Count", 0, DISPATCH_PROPERTYGET, &Member<T, &T::Count>},
            {u"Item", 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &Member<T, &T::Item>},
            {u"LeftIndent", 17, prop, &Member<T, &T::LeftIndent>},
            {nullptr, 13, prop, &KeptMember<13>},
            {nullptr, 14, prop, &KeptMember<14>},
            {nullptr, 20, prop, &KeptMember<20>},
            {nullptr, 21, prop, &KeptMember<21>},
        };
        return table;
    }
};

class CWmlColumnsObj : public CWmlTablePart {
public:
    // column 0: every column of the table.
    CWmlColumnsObj(CWmlDocumentObj* doc, CWmlTable* table, int column)
        : CWmlTablePart(doc, table), m_nColumn(column) {}
    // An object for one column counts as 1. Only the object for the whole table, with column 0,
    // reports the number of columns.
    void Count(CDispatchCall& c) { c.ReturnLong(m_nColumn ? 1 : Table()->Columns()); }
    // Visits the chosen column or all of them and hands f an index from 0, ready for columnWidths.
    // With m_nColumn 2 in a table of three columns, f runs once, with 1.
    template <class F> void Each(F f) {
        CWmlTable* t = Table();
        for (int col = 1; col <= t->Columns(); ++col)
            if (!m_nColumn || col == m_nColumn) f(t, col - 1);
    }
    void Width(CDispatchCall& c) {
        // A read for the whole table gives the width of the first column, even if the others
        // differ. A write in the same case sets all columns to one width.
        if (!c.IsPut()) return c.ReturnDouble(Table()->columnWidths[m_nColumn ? m_nColumn - 1 : 0]);
        const double v = c.Double(0);
        if (v < 0) CDispatchCall::Raise(u"The width is out of range.");
        Each([v](CWmlTable* t, int col) { t->columnWidths[col] = v; });
    }
    // Only widths in points have a meaning here: another kind leaves the width to the layout.
    void PreferredWidthType(CDispatchCall& c) {
        if (!c.IsPut()) return c.ReturnLong(kWidthPoints);
        const LONG kind = c.Long(0);
        if (kind != kWidthPoints) Each([](CWmlTable* t, int col) { t->columnWidths[col] = 0; });
    }

protected:
    const CDispatchTable& GetDispatchTable() const override {
        const WORD prop = DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT;
        using T = CWmlColumnsObj;
        static const CDispatchTable table{
            {u"Count", 0, DISPATCH_PROPERTYGET, &Member<T, &T::Count>},
            {u"Width", 105, prop, &Member<T, &T::Width>},
            {u"PreferredWidthType", 106, prop, &Member<T, &T::PreferredWidthType>},
        };
        return table;
    }

private:
    int m_nColumn;
};

class CWmlCellObj : public CWmlTablePart {
public:
    CWmlCellObj(CWmlDocumentObj* doc, CWmlTable* table, int row, int column)
        : CWmlTablePart(doc, table), m_nRow(row), m_nColumn(column) {}
    void Range(CDispatchCall& c) {
        // The cell is looked up again by row and column, both from 1, instead of keeping a pointer
        // to it. CWmlTableObj::Cell checked that it exists before making this object.
        CWmlCell* cell = Table()->Cell(m_nRow, m_nColumn);
        c.ReturnObject(new CWmlRangeObj(m_pDoc, Doc().WholeStory(&cell->story)));
    }

protected:
    const CDispatchTable& GetDispatchTable() const override {
        using T = CWmlCellObj;
        static const CDispatchTable table{
            {u"Range", 0, DISPATCH_PROPERTYGET, &Member<T, &T::Range>},
        };
        return table;
    }

private:
    int m_nRow, m_nColumn;
};

// One table of the document and the way to its rows, columns and cells. Its members go through
// Table, directly or for the objects they make, so a table that was removed gives an error at the
// first use.
class CWmlTableObj : public CWmlTablePart {
public:
    using CWmlTablePart::CWmlTablePart;
    void Cell(CDispatchCall& c) {
        const LONG row = c.Long(0), column = c.Long(1);
        if (!Table()->Cell(row, column))
            CDispatchCall::Raise(u"The requested member of the collection does not exist.");
        c.ReturnObject(new CWmlCellObj(m_pDoc, m_pTable, row, column));
    }
    void AutoFitBehavior(CDispatchCall& c) { Table()->autoFit = c.Long(0); }
    // Makes the whole table the selection. From then on Selection.Columns and
    // Selection.Orientation act on the table as a whole and not on one cell.
    void Select(CDispatchCall&) { Doc().selection = Doc().TableRange(Table()); }
    void Rows(CDispatchCall& c) { c.ReturnObject(new CWmlRowsObj(m_pDoc, Table())); }
    void Columns(CDispatchCall& c) { c.ReturnObject(new CWmlColumnsObj(m_pDoc, Table(), 0)); }
    void Range(CDispatchCall& c) { c.ReturnObject(new CWmlRangeObj(m_pDoc, Doc().TableRange(Table()))); }
    template <long Id> static void KeptMember(CDispatchObject& self, CDispatchCall& c) {
        CWmlTable* t = static_cast<CWmlTableObj&>(self).Table();
        if (c.IsPut())
            t->kept[Id] = c.Double(0);
        else
            c.ReturnDouble(t->kept[Id]);
    }

protected:
    const CDispatchTable& GetDispatchTable() const override {
        const WORD prop = DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT;
        using T = CWmlTableObj;
        static const CDispatchTable table{
            {u"Cell", 0, DISPATCH_METHOD, &Member<T, &T::Cell>},
            {u"AutoFitBehavior", 0, DISPATCH_METHOD, &Member<T, &T::AutoFitBehavior>},
            {u"Select", 0, DISPATCH_METHOD, &Member<T, &T::Select>},
            {u"Rows", 0, DISPATCH_PROPERTYGET, &Member<T, &T::Rows>},
            {u"Columns", 0, DISPATCH_PROPERTYGET, &Member<T, &T::Columns>},
            {u"Range", 0, DISPATCH_PROPERTYGET, &Member<T, &T::Range>},
            {nullptr, 113, prop, &KeptMember<113>},
            {nullptr, 114, prop, &KeptMember<114>},
            {nullptr, 115, prop, &KeptMember<115>},
            {nullptr, 116, prop, &KeptMember<116>},
        };
        return table;
    }
};

// Only adds tables. Add is defined further down, after the document's object is complete.
class CWmlTablesObj : public CWmlPart {
public:
    using CWmlPart::CWmlPart;
    void Add(CDispatchCall& c);

protected:
    const CDispatchTable& GetDispatchTable() const override {
        using T = CWmlTablesObj;
        static const CDispatchTable table{
            {u"Add", 0, DISPATCH_METHOD, &Member<T, &T::Add>},
        };
        return table;
    }
};

class CWmlLineNumberingObj : public CWmlPart {
public:
    using CWmlPart::CWmlPart;
    void Active(CDispatchCall& c) {
        // On is -1, automation's true. A write takes any value other than 0 as on, so 1 is
        // accepted too and reads back as -1.
        if (!c.IsPut()) return c.ReturnLong(Doc().page.lineNumbering ? -1 : 0);
        Doc().page.lineNumbering = c.Long(0) != 0;
    }

protected:
    const CDispatchTable& GetDispatchTable() const override {
        using T = CWmlLineNumberingObj;
        static const CDispatchTable table{
            {u"Active", 0, DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT, &Member<T, &T::Active>},
        };
        return table;
    }
};

class CWmlTextColumnsObj : public CWmlPart {
public:
    using CWmlPart::CWmlPart;
    void SetCount(CDispatchCall& c) {
        const LONG n = c.Long(0);
        // Checked before the page is changed, so a refused number leaves the old column count
        // standing. 1 means ordinary text in a single column.
        if (n < 1 || n > 45) CDispatchCall::Raise(u"The number of columns is out of range.");
        Doc().page.columns = n;
    }
    void Count(CDispatchCall& c) { c.ReturnLong(Doc().page.columns); }

protected:
    const CDispatchTable& GetDispatchTable() const override {
        using T = CWmlTextColumnsObj;
        static const CDispatchTable table{
            {u"SetCount", 0, DISPATCH_METHOD, &Member<T, &T::SetCount>},
            {u"Count", 0, DISPATCH_PROPERTYGET, &Member<T, &T::Count>},
        };
        return table;
    }
};

// The page settings of the document. There is one page setup in the model, so a change holds for
// the whole document wherever the selection stands.
class CWmlPageSetupObj : public CWmlPart {
public:
    using CWmlPart::CWmlPart;
    void Length(CDispatchCall& c, double CWmlPageSetup::*field) {
        if (!c.IsPut()) return c.ReturnDouble(Doc().page.*field);
        const double v = c.Double(0);
        // The limit of 1584 points is 22 inches (1584 / 72). Zero is allowed, and margins are not
        // compared with the page size, so the order in which the settings arrive does not matter.
        if (v < 0 || v > 1584) CDispatchCall::Raise(u"The value is out of range.");
        Doc().page.*field = v;
    }
    void Whole(CDispatchCall& c, int CWmlPageSetup::*field) {
        if (!c.IsPut()) return c.ReturnLong(Doc().page.*field);
        Doc().page.*field = c.Long(0);
    }
    // Settings with no effect on the package keep their values under their names.
    void Kept(CDispatchCall& c, const char16_t* name) {
        if (!c.IsPut()) return c.ReturnDouble(Doc().page.kept[name]);
        Doc().page.kept[name] = c.Double(0);
    }
    void TopMargin(CDispatchCall& c) { Length(c, &CWmlPageSetup::topMargin); }
    void BottomMargin(CDispatchCall& c) { Length(c, &CWmlPageSetup::bottomMargin); }
    void LeftMargin(CDispatchCall& c) { Length(c, &CWmlPageSetup::leftMargin); }
    void RightMargin(CDispatchCall& c) { Length(c, &CWmlPageSetup::rightMargin); }
    void Gutter(CDispatchCall& c) { Length(c, &CWmlPageSetup::gutter); }
    void PageWidth(CDispatchCall& c) { Length(c, &CWmlPageSetup::pageWidth); }
    void PageHeight(CDispatchCall& c) { Length(c, &CWmlPageSetup::pageHeight); }
    void HeaderDistance(CDispatchCall& c) { Length(c, &CWmlPageSetup::headerDistance); }
    void FooterDistance(CDispatchCall& c) { Length(c, &CWmlPageSetup::footerDistance); }
    void Orientation(CDispatchCall& c) { Whole(c, &CWmlPageSetup::orientation); }
    void VerticalAlignment(CDispatchCall& c) { Whole(c, &CWmlPageSetup::verticalAlignment); }
    void FirstPageTray(CDispatchCall& c) { Kept(c, u"FirstPageTray"); }
    void OtherPagesTray(CDispatchCall& c) { Kept(c, u"OtherPagesTray"); }
    void MirrorMargins(CDispatchCall& c) { Kept(c, u"MirrorMargins"); }
    void SectionStart(CDispatchCall& c) { Kept(c, u"SectionStart"); }
    void OddAndEvenPagesHeaderFooter(CDispatchCall& c) { Kept(c, u"OddAndEvenPagesHeaderFooter"); }
    void DifferentFirstPageHeaderFooter(CDispatchCall& c) { Kept(c, u"DifferentFirstPageHeaderFooter"); }
    void SuppressEndnotes(CDispatchCall& c) { Kept(c, u"SuppressEndnotes"); }
    void TwoPagesOnOne(CDispatchCall& c) { Kept(c, u"TwoPagesOnOne"); }
    // A setting known by its number alone. The # keeps its key apart from the names used by the
    // others.
    void Identified131(CDispatchCall& c) { Kept(c, u"#131"); }
    void LineNumbering(CDispatchCall& c) { c.ReturnObject(new CWmlLineNumberingObj(m_pDoc)); }
    void TextColumns(CDispatchCall& c) { c.ReturnObject(new CWmlTextColumnsObj(m_pDoc)); }

protected:
    const CDispatchTable& GetDispatchTable() const override {
        const WORD prop = DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT;
        using T = CWmlPageSetupObj;
        static const CDispatchTable table{
            {u"TopMargin", 0, prop, &Member<T, &T::TopMargin>},
            {u"BottomMargin", 0, prop, &Member<T, &T::BottomMargin>},
            {u"LeftMargin", 0, prop, &Member<T, &T::LeftMargin>},
            {u"RightMargin", 0, prop, &Member<T, &T::RightMargin>},
            {u"Gutter", 0, prop, &Member<T, &T::Gutter>},
            {u"PageWidth", 0, prop, &Member<T, &T::PageWidth>},
            {u"PageHeight", 0, prop, &Member<T, &T::PageHeight>},
            {u"HeaderDistance", 0, prop, &Member<T, &T::HeaderDistance>},
            {u"FooterDistance", 0, prop, &Member<T, &T::FooterDistance>},
            {u"Orientation", 0, prop, &Member<T, &T::Orientation>},
            {u"VerticalAlignment", 0, prop, &Member<T, &T::VerticalAlignment>},
            {u"FirstPageTray", 0, prop, &Member<T, &T::FirstPageTray>},
            {u"OtherPagesTray", 0, prop, &Member<T, &T::OtherPagesTray>},
            {u"MirrorMargins", 0, prop, &Member<T, &T::MirrorMargins>},
            {u"SectionStart", 0, prop, &Member<T, &T::SectionStart>},
            {u"OddAndEvenPagesHeaderFooter", 0, prop, &Member<T, &T::OddAndEvenPagesHeaderFooter>},
            {u"DifferentFirstPageHeaderFooter", 0, prop, &Member<T, &T::DifferentFirstPageHeaderFooter>},
            {u"SuppressEndnotes", 0, prop, &Member<T, &T::SuppressEndnotes>},
            {u"TwoPagesOnOne", 0, prop, &Member<T, &T::TwoPagesOnOne>},
            {u"LineNumbering", 0, DISPATCH_PROPERTYGET, &Member<T, &T::LineNumbering>},
            {u"TextColumns", 0, DISPATCH_PROPERTYGET, &Member<T, &T::TextColumns>},
            {nullptr, 131, prop, &Member<T, &T::Identified131>},
        };
        return table;
    }
};

// The document's one selection, seen through as many of these objects as callers ask for. They
// hold no position: it lives in the model, so typing through one object moves what another one
// sees.
class CWmlSelectionObj : public CWmlPart {
public:
    using CWmlPart::CWmlPart;

    // Refuses units other than characters before anything moves. A missing unit counts as
    // characters.
    static void CharacterUnit(CDispatchCall& c) {
        if (c.Long(0, kUnitCharacter) != kUnitCharacter)
            CDispatchCall::Raise(u"Only moves by characters are supported.");
    }
    void Move(CDispatchCall& c) {
        CharacterUnit(c);
        c.ReturnLong(Doc().Move(c.Long(1, 1)));
    }
    void MoveStart(CDispatchCall& c) {
        CharacterUnit(c);
        c.ReturnLong(Doc().MoveStart(c.Long(1, 1)));
    }
    void MoveRight(CDispatchCall& c) {
        CharacterUnit(c);
        // The third argument asks to extend the selection. It is refused instead of ignored, since
        // a plain move would leave the caller with a different selection than expected.
        if (c.Long(2, 0) != 0) CDispatchCall::Raise(u"Extending the selection is not supported.");
        c.ReturnLong(Doc().Move(c.Long(1, 1)));
    }
    void GoTo(CDispatchCall& c) {
        if (c.Long(0, kGoToPage) != kGoToPage) CDispatchCall::Raise(u"Only pages can be gone to.");
        // The page can come in the fourth argument or as the count in the third. The fourth wins,
        // and without either it is page 1.
        const LONG page = !c.IsMissing(3) ? c.Long(3) : c.Long(2, 1);
        const CWmlPos at = Doc().PageStart(page);
        // Both ends are the same position, so the result is a caret in the body. The last two
        // values clear the table and the column, which ends any table selection.
        Doc().selection = CWmlRange{&Doc().body, at, at, nullptr, 0};
        c.ReturnObject(new CWmlRangeObj(m_pDoc, Doc().selection));
    }
    void InsertBreak(CDispatchCall& c) {
        if (c.Long(0, kPageBreak) != kPageBreak) CDispatchCall::Raise(u"Only page breaks are supported.");
        Doc().InsertPageBreak();
    }
    // ObjectFromClipboard raises before InsertInline is called, so a failed paste leaves the
    // document as it was.
    void Paste(CDispatchCall&) { Doc().InsertInline(ObjectFromClipboard()); }
    void TypeText(CDispatchCall& c) { Doc().TypeText(c.String(0)); }
    void TypeParagraph(CDispatchCall&) { Doc().TypeParagraph(); }
    void TypeBackspace(CDispatchCall&) { Doc().TypeBackspace(); }
    void SelectColumn(CDispatchCall&) {
        CWmlCell* cell = Doc().SelectionCell();
        if (!cell) CDispatchCall::Raise(u"The selection is not in a table.");
        CWmlRange r = Doc().TableRange(cell->table);
        // Cells count their columns from 0 and a range from 1, where 0 means the whole table. A
        // caret in the first column therefore selects column 1.
        r.column = cell->column + 1;
        Doc().selection = r;
    }
    void Font(CDispatchCall& c) { c.ReturnObject(new CWmlFontObj(m_pDoc)); }
    void ParagraphFormat(CDispatchCall& c) { c.ReturnObject(new CWmlParagraphFormatObj(m_pDoc, CTarget{})); }
    void Columns(CDispatchCall& c) {
        const CWmlRange& s = Doc().selection;
        CWmlTable* t = Doc().SelectionTable();
        if (!t) CDispatchCall::Raise(u"The selection is not in a table.");
        // With a table selection its own column is taken, and 0 there means all columns. With a
        // caret in a cell, it is that cell's column plus 1. The object keeps this number, so it
        // stays with the column when the selection moves on.
        const int column = s.table ? s.column : Doc().SelectionCell()->column + 1;
        c.ReturnObject(new CWmlColumnsObj(m_pDoc, t, column));
    }
    void Range(CDispatchCall& c) { c.ReturnObject(new CWmlRangeObj(m_pDoc, Doc().selection)); }
    void InlineShapes(CDispatchCall& c) { c.ReturnObject(new CWmlInlineShapesObj(m_pDoc, true)); }
    void Information(CDispatchCall& c) {
        switch (c.Long(0)) {
        case kInfoHorizontalPositionRelativeToPage:
            // The edge is a fractional number of points, and the result is a long, so it is
            // rounded to the nearest point.
            return c.ReturnLong((LONG)std::lround(Doc().SelectionLeftEdge()));
        case kInfoWithInTable:
            return c.ReturnBool(Doc().SelectionTable() != nullptr);
        // Counts the page breaks in the body that lie before the end of the selection, starting
        // from page 1. With the end in block 3 at offset 2, blocks 0 to 2 count in full and block
        // 3 with its atoms 0 and 1, so two breaks there give page 3. Pages that arise from the
        // text simply running over are not counted, and a selection outside the body, as in a
        // cell, gives 1.
        case kInfoActiveEndPageNumber: {
            long page = 1;
            const CWmlRange& s = Doc().selection;
            if (s.story == &Doc().body)
                for (size_t b = 0; b <= s.end.block && b < Doc().body.blocks.size(); ++b)
                    if (const CWmlParagraph* p = Doc().body.Para(b))
                        for (size_t i = 0; i < p->atoms.size() && (b < s.end.block || i < s.end.offset); ++i)
                            page += p->atoms[i].kind == CWmlAtom::PageBreak;
            return c.ReturnLong(page);
        }
        default:
            CDispatchCall::Raise(u"This information is not available.");
        }
    }
    // Vertical text: the section's when the selection is in the body, the cells' in a table.
    void Orientation(CDispatchCall& c) {
        CWmlDocument& d = Doc();
        CWmlTable* t = d.SelectionTable();
        if (!c.IsPut()) {
            CWmlCell* cell = d.SelectionCell();
            // In a table the cell of the selection answers, or the first cell if there is no
            // single one. Outside a table it is the page's setting, as 1 or 0.
            return c.ReturnLong(t                 ? (cell ? cell->vertical : t->CellAt(0)->vertical)
                                : d.page.vertical ? 1
                                                  : 0);
        }
        const bool vertical = c.Long(0) != 0;
        // Three cases, in this order: a table selection turns the cells of its column, or all of
        // them when the column is 0; a caret in a cell turns only that cell; otherwise the page
        // itself turns. The table case must come first, or a selected table could be taken for a
        // single cell.
        if (d.selection.table) {
            for (size_t i = 0; i < t->CellCount(); ++i)
                if (!d.selection.column || t->CellAt(i)->column == d.selection.column - 1)
                    t->CellAt(i)->vertical = vertical;
        } else if (CWmlCell* cell = d.SelectionCell()) {
            cell->vertical = vertical;
        } else {
            d.page.vertical = vertical;
        }
    }

protected:
    const CDispatchTable& GetDispatchTable() const override {
        using T = CWmlSelectionObj;
        static const CDispatchTable table{
            {u"Move", 0, DISPATCH_METHOD, &Member<T, &T::Move>},
            {u"MoveStart", 0, DISPATCH_METHOD, &Member<T, &T::MoveStart>},
            {u"MoveRight", 0, DISPATCH_METHOD, &Member<T, &T::MoveRight>},
            {u"GoTo", 0, DISPATCH_METHOD, &Member<T, &T::GoTo>},
            {u"InsertBreak", 0, DISPATCH_METHOD, &Member<T, &T::InsertBreak>},
            {u"Paste", 0, DISPATCH_METHOD, &Member<T, &T::Paste>},
            {u"TypeText", 0, DISPATCH_METHOD, &Member<T, &T::TypeText>},
            {u"TypeParagraph", 0, DISPATCH_METHOD, &Member<T, &T::TypeParagraph>},
            {u"TypeBackspace", 0, DISPATCH_METHOD, &Member<T, &T::TypeBackspace>},
            {u"SelectColumn", 0, DISPATCH_METHOD, &Member<T, &T::SelectColumn>},
            {u"Font", 0, DISPATCH_PROPERTYGET, &Member<T, &T::Font>},
            {u"ParagraphFormat", 0, DISPATCH_PROPERTYGET, &Member<T, &T::ParagraphFormat>},
            {u"Columns", 0, DISPATCH_PROPERTYGET, &Member<T, &T::Columns>},
            {u"Range", 0, DISPATCH_PROPERTYGET, &Member<T, &T::Range>},
            {u"InlineShapes", 0, DISPATCH_PROPERTYGET, &Member<T, &T::InlineShapes>},
            {u"Information", 0, DISPATCH_PROPERTYGET, &Member<T, &T::Information>},
            {u"Orientation", 0, DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT, &Member<T, &T::Orientation>},
        };
        return table;
    }
};

// Panes and windows have no state here. They exist so that a path such as
// ActiveWindow.ActivePane.Selection leads to the same selection as ActiveWindow.Selection.
class CWmlPaneObj : public CWmlPart {
public:
    using CWmlPart::CWmlPart;
    void Selection(CDispatchCall& c) { c.ReturnObject(new CWmlSelectionObj(m_pDoc)); }

protected:
    const CDispatchTable& GetDispatchTable() const override {
        using T = CWmlPaneObj;
        static const CDispatchTable table{
            {u"Selection", 0, DISPATCH_PROPERTYGET, &Member<T, &T::Selection>},
        };
        return table;
    }
};

class CWmlWindowObj : public CWmlPart {
public:
    using CWmlPart::CWmlPart;
    void ActivePane(CDispatchCall& c) { c.ReturnObject(new CWmlPaneObj(m_pDoc)); }
    void Selection(CDispatchCall& c) { c.ReturnObject(new CWmlSelectionObj(m_pDoc)); }

protected:
    const CDispatchTable& GetDispatchTable() const override {
        using T = CWmlWindowObj;
        static const CDispatchTable table{
            {u"ActivePane", 0, DISPATCH_PROPERTYGET, &Member<T, &T::ActivePane>},
            {u"Selection", 0, DISPATCH_PROPERTYGET, &Member<T, &T::Selection>},
        };
        return table;
    }
};

class CWmlDocumentObj : public CDispatchObject {
public:
    // The document itself. It lives inside this counted object, and the references held by the
    // parts are what keep it there.
    CWmlDocument model;
    CWmlServers servers;

    void SaveAs(CDispatchCall& c) {
        if (c.IsMissing(0)) CDispatchCall::Raise(u"The document needs a file name.");
        // The servers are ended before the package is written, whether or not the writing
        // succeeds. An object added after a save starts its server again.
        servers.CloseAll();
        const std::u16string name = c.String(0);
        std::string why;
        // On failure the reason from the package writer goes into the error text. The model is not
        // dropped, so the caller can try another name.
        if (!SaveWordPackage(model, Utf8Path(name), &why))
            CDispatchCall::Raise(u"The document could not be saved as " + name + u" (" +
                                 QString::fromStdString(why).toStdU16String() + u").");
    }
    void Range(CDispatchCall& c) {
        // The two arguments would be a start and an end. They are refused, so that a caller who
        // wants a part does not get the whole body.
        if (!c.IsMissing(0) || !c.IsMissing(1))
            CDispatchCall::Raise(u"Only the whole document is a range here.");
        c.ReturnObject(new CWmlRangeObj(this, model.WholeStory(&model.body)));
    }
    void Tables(CDispatchCall& c) { c.ReturnObject(new CWmlTablesObj(this)); }
    void PageSetup(CDispatchCall& c) { c.ReturnObject(new CWmlPageSetupObj(this)); }
    void ActiveWindow(CDispatchCall& c) { c.ReturnObject(new CWmlWindowObj(this)); }
    void InlineShapes(CDispatchCall& c) { c.ReturnObject(new CWmlInlineShapesObj(this, false)); }

protected:
    const CDispatchTable& GetDispatchTable() const override {
        using T = CWmlDocumentObj;
        static const CDispatchTable table{
            {u"SaveAs", 0, DISPATCH_METHOD, &Member<T, &T::SaveAs>},
            {u"Range", 0, DISPATCH_METHOD, &Member<T, &T::Range>},
            {u"Tables", 0, DISPATCH_PROPERTYGET, &Member<T, &T::Tables>},
            {u"PageSetup", 0, DISPATCH_PROPERTYGET, &Member<T, &T::PageSetup>},
            {u"ActiveWindow", 0, DISPATCH_PROPERTYGET, &Member<T, &T::ActiveWindow>},
            {u"InlineShapes", 0, DISPATCH_PROPERTYGET, &Member<T, &T::InlineShapes>},
        };
        return table;
    }
};

CWmlServers& ServersOf(CWmlDocumentObj* doc) {
    return doc->servers;
}

CWmlPart::CWmlPart(CWmlDocumentObj* doc) : m_pDoc(doc) {
    m_pDoc->AddRef();
}

CWmlPart::~CWmlPart() {
    m_pDoc->Release();
}

CWmlDocument& CWmlPart::Doc() const {
    return m_pDoc->model;
}

// Searches the story and, through its cells, the tables nested in them. The wanted table is only
// compared by address and never followed, so the pointer may belong to a table that no longer
// exists.
bool HoldsTable(const CWmlStory& story, const CWmlTable* table) {
    for (const CWmlStory::Block& b : story.blocks)
        if (b.table) {
            if (b.table.get() == table) return true;
            for (size_t i = 0; i < b.table->CellCount(); ++i)
                if (HoldsTable(b.table->CellAt(i)->story, table)) return true;
        }
    return false;
}

CWmlTable* CWmlTablePart::Table() const {
    if (!HoldsTable(Doc().body, m_pTable)) CDispatchCall::Raise(u"The table has been deleted.");
    return m_pTable;
}

void CWmlTablesObj::Add(CDispatchCall& c) {
    // The argument must be a range object made by this server. Any other object fails the cast and
    // is turned down as an invalid argument.
    auto* range = dynamic_cast<CWmlRangeObj*>(c.Object(0));
    if (!range) CDispatchCall::Fail(E_INVALIDARG);
    const LONG rows = c.Long(1), columns = c.Long(2);
    // Both counts are checked as longs before AddTable builds anything, so an absurd size costs no
    // memory. The limits themselves, 32767 rows and 63 columns, are allowed.
    if (rows < 1 || rows > 32767 || columns < 1 || columns > 63)
        CDispatchCall::Raise(u"The number of rows or columns is out of range.");
    CWmlTable* t = Doc().AddTable(range->Range(), rows, columns);
    if (!t) CDispatchCall::Raise(u"The table cannot be placed there.");
    c.ReturnObject(new CWmlTableObj(m_pDoc, t));
}

class CWmlDocumentsObj;

// The root object. It owns one reference to each document it lists, and its visible flag and
// window state are only numbers that are kept and given back, since nothing here opens a window.
class CWmlApplication : public CDispatchObject {
public:
    ~CWmlApplication() override {
        for (CWmlDocumentObj* d : documents) d->Release();
    }
    std::vector<CWmlDocumentObj*> documents;
    bool visible = false;
    LONG windowState = 0;

    void Documents(CDispatchCall& c);
    void Visible(CDispatchCall& c) {
        if (!c.IsPut()) return c.ReturnBool(visible);
        visible = c.Bool(0);
    }
    void WindowState(CDispatchCall& c) {
        if (!c.IsPut()) return c.ReturnLong(windowState);
        windowState = c.Long(0);
    }
    void Quit(CDispatchCall&) {
        // Gives up the application's references. A document that a caller still holds lives on and
        // can still be saved. The list must be cleared right after, or the destructor would
        // release the same documents again.
        for (CWmlDocumentObj* d : documents) d->Release();
        documents.clear();
        visible = false;
    }

protected:
    const CDispatchTable& GetDispatchTable() const override {
        const WORD prop = DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT;
        using T = CWmlApplication;
        static const CDispatchTable table{
            {u"Documents", 0, DISPATCH_PROPERTYGET, &Member<T, &T::Documents>},
            {u"Visible", 0, prop, &Member<T, &T::Visible>},
            {u"WindowState", 0, prop, &Member<T, &T::WindowState>},
            {u"Quit", 0, DISPATCH_METHOD, &Member<T, &T::Quit>},
        };
        return table;
    }
};

// The collection has no list of its own and works on the one in the application. It holds a
// reference to the application, so it stays usable after the caller lets go of the application
// object.
class CWmlDocumentsObj : public CDispatchObject {
public:
    explicit CWmlDocumentsObj(CWmlApplication* app) : m_pApp(app) { m_pApp->AddRef(); }
    ~CWmlDocumentsObj() override { m_pApp->Release(); }

    void Add(CDispatchCall& c) {
        if (!c.IsMissing(0)) CDispatchCall::Raise(u"Templates are not supported.");
        auto* doc = new CWmlDocumentObj;
        // This reference is for the documents list and is given back by Quit or by the
        // application's destructor. The caller gets its own through ReturnObject, so either side
        // can let go first.
        doc->AddRef();
        m_pApp->documents.push_back(doc);
        c.ReturnObject(doc);
    }
    void Count(CDispatchCall& c) { c.ReturnLong((LONG)m_pApp->documents.size()); }

protected:
    const CDispatchTable& GetDispatchTable() const override {
        using T = CWmlDocumentsObj;
        static const CDispatchTable table{
            {u"Add", 0, DISPATCH_METHOD, &Member<T, &T::Add>},
            {u"Count", 0, DISPATCH_PROPERTYGET, &Member<T, &T::Count>},
        };
        return table;
    }

private:
    CWmlApplication* m_pApp;
};

void CWmlApplication::Documents(CDispatchCall& c) {
    c.ReturnObject(new CWmlDocumentsObj(this));
}

} // namespace

// Sets, replaces or removes the presenter of a class. An empty presenter removes the entry, after
// which objects of that class are asked of their server again. A null name is ignored.
void WordSetObjectPresenter(const char* progId, CWordObjectPresenter presenter) {
    if (!progId) return;
    if (presenter)
        Presenters()[CString(progId)] = std::move(presenter);
    else
        Presenters().erase(CString(progId));
}

IDispatch* WordCreateApplication() {
    return new CWmlApplication;
}

// Must run before the application is asked for by its name, as that is what makes the name known
// to the automation registry.
void WordRegisterFactory() {
    AfxRegisterAutomationFactory(kProgId, &WordCreateApplication);
}
