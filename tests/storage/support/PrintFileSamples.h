// Print files made in code for the storage tests and benchmarks: a part writer that puts each
// item into the part's data element and the XSL-FO that selects it into the part's template,
// as the sheet editor writes them, and a builder that assembles header, data half and
// stylesheet in the editor's own style or in the question search's (one page master, CR LF
// lines, "kaipage%04d" page breaks, the search's question-ID lines).
#pragma once

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace printsample {

enum class Style { Editor, Search };

inline std::u16string U(const char* ascii) {
    return std::u16string(ascii, ascii + std::char_traits<char>::length(ascii));
}
inline std::u16string N(int n) {
    return U(std::to_string(n).c_str());
}
inline std::u16string Escaped(const std::u16string& s) {
    std::u16string out;
    for (char16_t c : s) {
        if (c == u'&')
            out += u"&amp;";
        else if (c == u'"')
            out += u"&quot;";
        else if (c == u'<')
            out += u"&lt;";
        else if (c == u'>')
            out += u"&gt;";
        else
            out += c;
    }
    return out;
}

// The content of one part (question text, answer field, answer, explanation, text box or
// name field). Items are counted as the editor counts them: per kind, from 1, again from 1
// inside each in-text answer and numbered underline.
class CPartWriter {
public:
    // Default run format.
    std::u16string m_face = u"ＭＳ Ｐ明朝";
    std::u16string m_size = u"10.5pt";
    // Score items selected with their position ("hai[2]") instead of by name alone.
    bool m_positionedScores = false;

    // A run of text; extra attributes go on its fo:inline as they stand (a font-family or
    // font-size among them replaces the default one).
    CPartWriter& Text(const std::u16string& text, const std::u16string& attrs = u"") {
        const int n = ++m_count["sp"];
        std::u16string item = u"<sp";
        if (!text.empty() && text.find_first_not_of(u' ') == std::u16string::npos)
            item += u" xml:space=\"preserve\"";
        if (text.find_first_of(u"<>") != std::u16string::npos) {
            // A "]]>" in the text closes the section between "]]" and ">".
            std::u16string cdata = text;
            for (size_t at = 0; (at = cdata.find(u"]]>", at)) != std::u16string::npos; at += 15)
                cdata.replace(at, 3, u"]]]]><![CDATA[>");
            item += u"><![CDATA[" + cdata + u"]]></sp>";
        } else {
            item += u">" + Escaped(text) + u"</sp>";
        }
        m_data += item;
        // A face or size among the extra attributes replaces the default one.
        const bool face = attrs.find(u"font-family=") != std::u16string::npos;
        const bool size = attrs.find(u"font-size=") != std::u16string::npos;
        m_block += u"<fo:inline" + (face ? u"" : u" font-family=\"" + m_face + u"\"") +
                   (size ? u"" : u" font-size=\"" + m_size + u"\"") + (attrs.empty() ? u"" : u" " + attrs) +
                   u"><xsl:value-of select=\"" + Ref("sp", n) + u"\"/></fo:inline>";
        m_open = true;
        return *this;
    }
    // Ends the line: the fo:block with its paragraph attributes (alignment).
    CPartWriter& EndLine(const std::u16string& blockAttrs = u"") {
        Sink() +=
            u"<fo:block" + (blockAttrs.empty() ? u"" : u" " + blockAttrs) + u">" + m_block + u"</fo:block>";
        Sink() += m_afterBlock;
        m_block.clear();
        m_afterBlock.clear();
        m_open = false;
        return *this;
    }
    CPartWriter& BigNumber(const std::u16string& type = u"") { return Copied("dno", Typed(u"dno", type)); }
    CPartWriter& SmallNumber(const std::u16string& type = u"") { return Copied("no", Typed(u"no", type)); }
    CPartWriter& Score(int type, int p1, int p2, int p3, bool visible, const std::u16string& fence = u"") {
        const int n = ++m_count["hai"];
        m_data += u"<hai type=\"" + N(type) + u"\" p1=\"" + N(p1) + u"\" p2=\"" + N(p2) + u"\" p3=\"" +
                  N(p3) + u"\"" + (fence.empty() ? u"" : u" fence=\"" + fence + u"\"") + u" visibility=\"" +
                  (visible ? u"visible" : u"collapse") + u"\"/>";
        return Foreign(m_positionedScores ? Ref("hai", n) : Join(u"hai"));
    }
    // A formula: the MathML content of its math item.
    CPartWriter& Formula(const std::u16string& mathml, const std::u16string& mathAttrs = u"") {
        const int n = ++m_count["math"];
        m_data += u"<math" + (mathAttrs.empty() ? u"" : u" " + mathAttrs) + u">" + mathml + u"</math>";
        return Foreign(Ref("math", n));
    }
    CPartWriter& Picture(const std::u16string& src, const std::u16string& width = u"",
                         const std::u16string& height = u"") {
        const int n = ++m_count["img"];
        m_data += u"<img src=\"" + Escaped(src) + u"\"/>";
        m_block += u"<fo:external-graphic src=\"{" + Ref("img", n) + u"/@src}\"" +
                   (width.empty() ? u"" : u" width=\"" + width + u"\"") +
                   (height.empty() ? u"" : u" height=\"" + height + u"\"") + u"/>";
        m_open = true;
        return *this;
    }
    CPartWriter& Object(const std::u16string& data, const std::u16string& width,
                        const std::u16string& height) {
        const int n = ++m_count["object"];
        m_data +=
            u"<object data=\"" + Escaped(data) + u"\" width=\"" + width + u"\" height=\"" + height + u"\"/>";
        return Foreign(Ref("object", n));
    }
    // Furigana: the reading over the base.
    CPartWriter& Ruby(const std::u16string& base, const std::u16string& reading,
                      const std::u16string& attrs = u"") {
        const int n = ++m_count["ruby"];
        Begin();
        Text(reading, u"font-size=\"5pt\"").EndLine();
        Text(base).EndLine();
        std::u16string blocks = End();
        m_block += u"<fo:inline-container id=\"ruby001" + N(n) + u"\"" +
                   (attrs.empty() ? u"" : u" " + attrs) + u">" + blocks + u"</fo:inline-container>";
        m_open = true;
        return *this;
    }
    // A kanbun block: form A has all seven parts, form B no punctuation and no closing
    // bracket (its third mark inline carries the block's own mark). Extra attributes go on the
    // inlines of the main text and of the return mark.
    CPartWriter& Kanbun(bool formB, const std::u16string& main, const std::u16string& right,
                        const std::u16string& left, const std::u16string& mark,
                        const std::u16string& open = u"", const std::u16string& punct = u"",
                        const std::u16string& close = u"", const std::u16string& mainAttrs = u"",
                        const std::u16string& markAttrs = u"") {
        const int n = ++m_count["kan"];
        // The kana parts are whole texts (blocks in a block); the marks are one inline each.
        auto kana = [&](const std::u16string& text) {
            Begin();
            Text(text, u"font-size=\"5pt\"").EndLine();
            return u"<fo:block>" + End() + u"</fo:block>";
        };
        std::u16string blocks = kana(right);
        Begin();
        Text(open).Text(main, mainAttrs).Text(punct, u"baseline-shift=\"super\"");
        Text(mark, u"baseline-shift=\"sub\"" + (markAttrs.empty() ? u"" : u" " + markAttrs));
        if (!formB) Text(close);
        blocks += End() + kana(left);
        m_block += u"<fo:inline-container id=\"" + std::u16string(formB ? u"kanB001" : u"kanA001") + N(n) +
                   u"\">" + blocks + u"</fo:inline-container>";
        m_open = true;
        return *this;
    }
    // An in-text answer or a numbered underline: a group of its own in the data half.
    CPartWriter& Answer(const std::function<void(CPartWriter&)>& content) { return Group("cyukai", content); }
    CPartWriter& Underline(const std::function<void(CPartWriter&)>& content,
                           const std::u16string& attrs = u"") {
        return Group("kasen", content, attrs);
    }
    // A table whose cells are written by the function; cells share the part's items.
    CPartWriter& Table(int rows, int columns, const std::function<void(CPartWriter&, int, int)>& cell,
                       const std::u16string& cellAttrs = u"border-style=\"solid\"") {
        std::u16string fo = u"<fo:inline-container><fo:table-and-caption><fo:table><fo:table-body>";
        for (int r = 0; r < rows; ++r) {
            fo += u"<fo:table-row>";
            for (int c = 0; c < columns; ++c) {
                Begin();
                cell(*this, r, c);
                fo += u"<fo:table-cell " + cellAttrs + u">" + End() + u"</fo:table-cell>";
            }
            fo += u"</fo:table-row>";
        }
        m_block += fo + u"</fo:table-body></fo:table></fo:table-and-caption></fo:inline-container>";
        m_open = true;
        return *this;
    }
    // A floating frame beside the text ("left" or "right"); it follows the current line.
    CPartWriter& Float(const std::u16string& side, const std::function<void(CPartWriter&)>& content) {
        Begin();
        content(*this);
        std::u16string blocks = End();
        (m_open ? m_afterBlock : Sink()) += u"<fo:float float=\"" + side + u"\">" + blocks + u"</fo:float>";
        return *this;
    }

    // XSL-FO of the caller's own in the current line.
    CPartWriter& Raw(const std::u16string& fo) {
        m_block += fo;
        m_open = true;
        return *this;
    }

    bool LineOpen() const { return m_open; }
    const std::u16string& Data() const { return m_data; }
    // The template's content (blocks and floats); an open line is closed first.
    std::u16string Fo() {
        if (m_open) EndLine();
        return m_fo;
    }

private:
    std::u16string Join(const std::u16string& item) const {
        return m_path.empty() ? item : m_path + u"/" + item;
    }
    std::u16string Ref(const char* name, int n) const { return Join(U(name) + u"[" + N(n) + u"]"); }
    static std::u16string Typed(const char16_t* name, const std::u16string& type) {
        return u"<" + std::u16string(name) + (type.empty() ? u"" : u" type=\"" + type + u"\"") + u"/>";
    }
    CPartWriter& Copied(const char* name, const std::u16string& item) {
        const int n = ++m_count[name];
        m_data += item;
        return Foreign(Ref(name, n));
    }
    CPartWriter& Foreign(const std::u16string& select) {
        m_block += u"<fo:instream-foreign-object><xsl:copy-of select=\"" + select +
                   u"\"/></fo:instream-foreign-object>";
        m_open = true;
        return *this;
    }
    // Blocks written between Begin and End go to a buffer of their own, which End returns;
    // the line that was open before goes on afterwards.
    struct Saved {
        std::u16string blocks, block, afterBlock;
        bool open;
    };
    std::u16string& Sink() { return m_stack.empty() ? m_fo : m_stack.back().blocks; }
    void Begin() {
        m_stack.push_back({u"", m_block, m_afterBlock, m_open});
        m_block.clear();
        m_afterBlock.clear();
        m_open = false;
    }
    std::u16string End() {
        if (m_open) EndLine();
        Saved s = m_stack.back();
        m_stack.pop_back();
        m_block = s.block;
        m_afterBlock = s.afterBlock;
        m_open = s.open;
        return s.blocks;
    }
    CPartWriter& Group(const char* name, const std::function<void(CPartWriter&)>& content,
                       const std::u16string& attrs = u"") {
        const int n = ++m_count[name];
        CPartWriter inner;
        inner.m_face = m_face;
        inner.m_size = m_size;
        inner.m_positionedScores = m_positionedScores;
        inner.m_path = Ref(name, n);
        content(inner);
        m_data += u"<" + U(name) + u">" + inner.Data() + u"</" + U(name) + u">";
        const char* id = std::string(name) == "cyukai" ? "cyukai001" : "kasen001";
        m_block += u"<fo:inline-container id=\"" + U(id) + N(n) + u"\"" +
                   (attrs.empty() ? u"" : u" " + attrs) + u">" + inner.Fo() + u"</fo:inline-container>";
        m_open = true;
        return *this;
    }

    std::map<std::string, int> m_count;
    std::u16string m_path;
    std::u16string m_data;
    std::u16string m_fo;
    std::vector<Saved> m_stack;
    std::u16string m_block;
    std::u16string m_afterBlock;
    bool m_open = false;
};

// One question-ID record.
struct CIdRecord {
    int keys[6];
    int id, sub, extra;
};

class CPrintFileBuilder {
public:
    explicit CPrintFileBuilder(Style style = Style::Editor) : m_style(style) {}

    Style m_style;
    bool m_vertical = false;
    int m_layoutMode = 0;
    int m_columns = 1;
    // The sheet's page in millimetres (a vertical sheet is written turned, as the editor does).
    int m_width = 210, m_height = 297;
    int m_left = 10, m_top = 10, m_right = 10, m_bottom = 10;
    int m_pages = 1;
    std::vector<int> m_namePages; // pages that show the name field
    std::u16string m_program, m_info;
    std::vector<CIdRecord> m_ids;
    bool m_writeV1 = true, m_writeV2 = true;
    std::u16string m_lineHeight = u"2pt"; // fo:initial-property-set of each part; empty for none
    std::u16string m_letterSpacing;

    void NameField(CPartWriter content) {
        m_name = content.Fo(), m_nameData = content.Data(), m_hasName = true;
    }
    // A question part: kind 1 question text, 2 answer field, 3 answer, 4 explanation; small 0
    // for the big question's own part.
    void Part(int big, int small, int kind, CPartWriter content, const std::u16string& boxAttrs = u"") {
        static const char16_t* const kSteps[] = {u"dai", u"ran", u"kai", u"setsu"};
        std::u16string path = u"/print/dmon[" + N(big) + u"]/" +
                              (small ? u"smon[" + N(small) + u"]" : u"mon") + u"/" + kSteps[kind - 1];
        if (m_smallCount.find(big) == m_smallCount.end()) m_body.push_back({u"", u"", u"", false, -big});
        int& most = m_smallCount[big];
        if (small > most) most = small;
        m_partData[path] = content.Data();
        m_body.push_back({path, content.Fo(), boxAttrs, false, 0});
    }
    void TextBox(CPartWriter content, const std::u16string& boxAttrs = u"") {
        std::u16string path = u"/print/gai[" + N(++m_gaiCount) + u"]";
        m_partData[path] = content.Data();
        m_body.push_back({path, content.Fo(), boxAttrs, false, 1});
    }
    void PageBreak() { m_body.push_back({u"", u"", u"", true, 0}); }

    std::u16string Build() const {
        const bool search = m_style == Style::Search;
        const std::u16string nl = search ? u"\r\n" : u"";
        std::u16string x = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + nl;
        x += u"<print" + (m_layoutMode ? u" field-sequence=\"" + N(m_layoutMode) + u"\"" : u"") + u">" + nl;
        x += u"<SearchProgID>" + Escaped(m_program) + u"</SearchProgID>" + nl;
        x += u"<SearchInfo>" + Escaped(m_info) + u"</SearchInfo>" + nl;
        if (m_writeV1) x += u"<MondaiID>" + nl + IdsV1() + u"</MondaiID>" + nl;
        if (m_writeV2) x += u"<MondaiID2>" + nl + IdsV2() + u"</MondaiID2>" + nl;
        if (m_hasName) x += u"<kim>" + m_nameData + u"</kim>" + nl;
        for (const Entry& e : m_body) {
            if (e.text == 1) x += u"<gai>" + m_partData.at(e.path) + u"</gai>" + nl;
            if (e.text >= 0) continue;
            const int big = -e.text;
            x += u"<dmon>" + Mon(big, 0, u"mon");
            auto it = m_smallCount.find(big);
            for (int s = 1; it != m_smallCount.end() && s <= it->second; ++s) x += Mon(big, s, u"smon");
            x += u"</dmon>" + nl;
        }
        x += Stylesheet(nl);
        x += u"</print>" + nl;
        return x;
    }

private:
    struct Entry {
        std::u16string path, fo, boxAttrs;
        bool pageBreak;
        int text; // -big: where the big question's data goes; 1 text box; 0 other
    };

    std::u16string Mon(int big, int small, const char16_t* name) const {
        static const char16_t* const kSteps[] = {u"dai", u"ran", u"kai", u"setsu"};
        std::u16string prefix =
            u"/print/dmon[" + N(big) + u"]/" + (small ? u"smon[" + N(small) + u"]" : u"mon") + u"/";
        std::u16string x = u"<" + std::u16string(name) + u">";
        for (const char16_t* step : kSteps) {
            auto it = m_partData.find(prefix + step);
            std::u16string data = it == m_partData.end() ? std::u16string() : it->second;
            if (data.empty() && m_style == Style::Search) data = u"<sp/>";
            x += u"<" + std::u16string(step) + u">" + data + u"</" + step + u">";
        }
        return x + u"</" + name + u">";
    }
    std::u16string IdsV1() const {
        std::u16string x;
        for (const CIdRecord& r : m_ids) {
            char buf[64];
            snprintf(buf, sizeof buf, m_style == Style::Search ? "%08d%05d,%d\r\n" : "%08d%05d,%d,", r.id,
                     r.sub, r.extra);
            x += U(buf);
        }
        return x;
    }
    std::u16string IdsV2() const {
        std::u16string x;
        for (const CIdRecord& r : m_ids) {
            char buf[160];
            snprintf(buf, sizeof buf,
                     m_style == Style::Search ? "%d,%d,%d,%d,%d,%d,%d,%d,%d\r\n"
                                              : "%d,%d,%d,%d,%d,%d,%d,%d,%d,",
                     r.keys[0], r.keys[1], r.keys[2], r.keys[3], r.keys[4], r.keys[5], r.id, r.sub, r.extra);
            x += U(buf);
        }
        return x;
    }
    std::u16string Mm(int v) const { return N(v) + u"mm"; }
    std::u16string Masters(const std::u16string& nl) const {
        // A vertical sheet's page is stored a quarter turn round.
        const int w = m_vertical ? m_height : m_width, h = m_vertical ? m_width : m_height;
        const int l = m_vertical ? m_top : m_left, t = m_vertical ? m_right : m_top;
        const int r = m_vertical ? m_bottom : m_right, b = m_vertical ? m_left : m_bottom;
        std::u16string page = u" page-height=\"" + Mm(h) + u"\" page-width=\"" + Mm(w) + u"\" margin-top=\"" +
                              Mm(t) + u"\" margin-bottom=\"" + Mm(b) + u"\" margin-left=\"" + Mm(l) +
                              u"\" margin-right=\"" + Mm(r) + u"\"" +
                              (m_vertical ? u" writing-mode=\"tb-rl\"" : u"");
        const std::u16string reg = u" margin-top=\"0mm\" margin-bottom=\"0mm\" margin-left=\"0mm\" "
                                   u"margin-right=\"0mm\" reference-orientation=\"0\"";
        const std::u16string body = u"<fo:region-body" + reg + u" column-count=\"" + N(m_columns) + u"\"/>";
        if (m_style == Style::Search)
            return u"<fo:simple-page-master master-name=\"PageMaster\"" + page + u">" + body +
                   u"</fo:simple-page-master>" + nl;
        const std::u16string before = u"<fo:region-before" + reg + u"/>",
                             after = u"<fo:region-after" + reg + u"/>";
        const std::u16string kimei = u"<fo:region-before region-name=\"kimei-region\"" + reg + u"/>";
        const std::pair<const char16_t*, std::u16string> kinds[] = {
            {u"BodyPage", body},
            {u"HeaderBodyPage", before + body},
            {u"BodyFooterPage", body + after},
            {u"HeaderBodyFooterPage", before + body + after},
            {u"KimeiBodyPage", kimei + body},
            {u"KimeiBodyFooterPage", kimei + body + after}};
        std::u16string x;
        for (const auto& k : kinds)
            x += u"<fo:simple-page-master master-name=\"" + std::u16string(k.first) + u"\"" + page + u">" +
                 k.second + u"</fo:simple-page-master>" + nl;
        return x;
    }
    std::u16string Stylesheet(const std::u16string& nl) const {
        std::u16string x = u"<xsl:stylesheet id=\"style1\" version=\"1.0\" "
                           u"xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
                           u"xmlns:fo=\"http://www.w3.org/1999/XSL/Format\">" +
                           nl;
        x += u"<xsl:template match=\"/\"><fo:root><fo:layout-master-set>" + nl + Masters(nl);
        x += u"<fo:page-sequence-master master-name=\"SequenceMaster\">";
        for (int p = 1; p <= m_pages; ++p) {
            bool named = std::find(m_namePages.begin(), m_namePages.end(), p) != m_namePages.end();
            x += u"<fo:single-page-master-reference master-reference=\"" +
                 std::u16string(named ? u"KimeiBodyPage" : u"BodyPage") + u"\"/>";
        }
        x += u"</fo:page-sequence-master></fo:layout-master-set>" + nl;
        x += u"<fo:page-sequence master-reference=\"SequenceMaster\"><fo:static-content "
             u"flow-name=\"kimei-region\">" +
             std::u16string(m_hasName ? u"<xsl:apply-templates select=\"/print/kim\"/>" : u"") +
             u"</fo:static-content><fo:static-content flow-name=\"xsl-region-before\"/>"
             u"<fo:static-content flow-name=\"xsl-region-after\"/><fo:flow flow-name=\"xsl-region-body\">" +
             nl;
        int breaks = 0;
        for (const Entry& e : m_body) {
            if (e.pageBreak) {
                char id[32];
                snprintf(id, sizeof id, m_style == Style::Search ? "kaipage%04d" : "kaipage001%d",
                         m_style == Style::Search ? 11 + breaks : 1 + breaks);
                ++breaks;
                x += u"<fo:block-container id=\"" + U(id) + u"\" break-after=\"page\"/>" + nl;
            } else if (!e.path.empty()) {
                x += u"<xsl:apply-templates select=\"" + e.path + u"\"/>" + nl;
            }
        }
        x += u"</fo:flow></fo:page-sequence></fo:root></xsl:template>" + nl;
        if (m_hasName) x += Template(u"/print/kim", u"", m_name, nl);
        for (const Entry& e : m_body) {
            if (e.path.empty()) continue;
            std::u16string attrs = e.boxAttrs;
            // Every template starts counting again, so every text box is gai0011.
            if (e.text == 1) attrs += (attrs.empty() ? u"" : u" ") + std::u16string(u"id=\"gai0011\"");
            x += Template(e.path, attrs, e.fo, nl);
        }
        return x + u"</xsl:stylesheet>" + nl;
    }
    std::u16string Template(const std::u16string& match, const std::u16string& attrs,
                            const std::u16string& fo, const std::u16string& nl) const {
        std::u16string spacing;
        if (!m_lineHeight.empty() || !m_letterSpacing.empty())
            spacing =
                u"<fo:initial-property-set" +
                (m_lineHeight.empty() ? u"" : u" line-height.optimum=\"" + m_lineHeight + u"\"") +
                (m_letterSpacing.empty() ? u"" : u" letter-spacing.optimum=\"" + m_letterSpacing + u"\"") +
                u"/>";
        return u"<xsl:template match=\"" + match + u"\"><fo:block-container" +
               (attrs.empty() ? u"" : u" " + attrs) + u">" + spacing + fo +
               u"</fo:block-container></xsl:template>" + nl;
    }

    std::map<std::u16string, std::u16string> m_partData;
    std::map<int, int> m_smallCount;
    std::vector<Entry> m_body;
    int m_gaiCount = 0;
    std::u16string m_name, m_nameData;
    bool m_hasName = false;
};

// A sheet of `pages` pages, each one big question with two small questions and a page break
// after it: Japanese text mixed with Latin and digits, formulas, furigana, a table, score
// marks, an in-text answer, a numbered underline, a kanbun block and one picture per page;
// page 1 also has the name field and a text box. Pictures are linked as the search names
// them ("<page>-1-01.bmp"); the caller writes those files (see `Pictures`).
struct CSampleSheet {
    CPrintFileBuilder builder;
    std::vector<std::string> pictures;
};

inline CSampleSheet SampleSheet(int pages, Style style = Style::Editor) {
    CSampleSheet sample{CPrintFileBuilder(style), {}};
    CPrintFileBuilder& b = sample.builder;
    b.m_program = u"Ulmarc";
    b.m_info = u"[0]1,2\r\n[1]3,4\r\n[4]1";
    b.m_pages = pages;
    b.m_namePages = {1};
    CPartWriter name;
    name.Text(u"　年　組　番　氏名").EndLine();
    b.NameField(name);
    for (int page = 1; page <= pages; ++page) {
        const std::u16string n = N(page);
        std::string picture = std::to_string(page) + "-1-01.bmp";
        sample.pictures.push_back(picture);

        CPartWriter text;
        text.BigNumber()
            .Text(u"次の式を計算しなさい。ただし、x＝" + n + u" とする。")
            .Score(1, 0, 0, 10, true);
        text.EndLine();
        text.Formula(u"<mfrac><mrow><mi>x</mi><mo>+</mo><mn>" + n +
                     u"</mn></mrow><msup><mi>x</mi><mn>2</mn></msup></mfrac>");
        text.Text(u"の値を求め、").Ruby(u"計算", u"けいさん").Text(u"の過程も書きなさい。").EndLine();
        text.Picture(U(picture.c_str()), u"40mm", u"30mm").EndLine();
        text.Table(2, 3, [&](CPartWriter& c, int r, int k) {
            c.Text(r == 0 ? std::u16string(k == 0   ? u"x"
                                           : k == 1 ? u"y"
                                                    : u"合計")
                          : N(page * 10 + k))
                .EndLine();
        });
        text.EndLine();
        text.Text(u"下の表を使って考えてもよい。Use the table if you like.").EndLine();
        b.Part(page, 0, 1, text);

        for (int small = 1; small <= 2; ++small) {
            CPartWriter q;
            q.SmallNumber()
                .Text(u"（" + N(small) + u"）次の")
                .Underline([](CPartWriter& k) { k.Text(u"下線部"); }, u"bango-type=\"maru\"");
            q.Text(u"を読み、").Answer([&](CPartWriter& a) { a.Text(u"答え" + n); }).Text(u"を書きなさい。");
            q.Score(1, 0, 0, 5, true).EndLine();
            if (small == 1)
                q.Kanbun(false, u"学", u"ビテ", u"", u"レ", u"", u"。", u"").Text(u"而時習之").EndLine();
            else
                q.Formula(u"<msqrt><mn>" + n + u"</mn></msqrt><mo>=</mo><mi>a</mi>").EndLine();
            b.Part(page, small, 1, q);
            CPartWriter answer;
            answer.Text(u"答　" + N(page + small)).EndLine();
            b.Part(page, small, 3, answer, u"visibility=\"collapse\"");
            b.m_ids.push_back({{1, page, small, 0, 0, 0}, 2000 + page, small, 0});
        }
        CPartWriter answer, explanation;
        answer.Text(u"答え　").Formula(u"<mn>" + n + u"</mn><mo>/</mo><mn>3</mn>").EndLine();
        b.Part(page, 0, 3, answer, u"visibility=\"collapse\"");
        for (int line = 0; line < 10; ++line)
            explanation.Text(u"解説：分母と分子をそれぞれ計算してから約分する。Step " + N(line + 1) + u".")
                .EndLine();
        b.Part(page, 0, 4, explanation, u"visibility=\"collapse\"");
        b.m_ids.insert(b.m_ids.end() - 2, {{1, page, 0, 0, 0, 0}, 2000 + page, 0, 0});
        if (page == 1) {
            CPartWriter box;
            box.Text(u"注意：計算機は使わないこと。").EndLine();
            b.TextBox(box);
        }
        if (page < pages) b.PageBreak();
    }
    return sample;
}

} // namespace printsample
