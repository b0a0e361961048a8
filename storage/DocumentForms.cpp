// The formula (.qmi) and kunten (.qmh) document forms: Shift-JIS XSL-FO files holding one
// block container, written for the formula editor and the exports' embedded objects.
#include "model/core/Switches.h"
#include "model/xml/ElementNodes.h"
#include "storage/FoWriter.h"
#include "storage/PrintStorage.h"
#include "storage/SaveSupport.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// Both frames hold one empty fo:block-container, which SaveDocumentForm looks up and fills. A
// frame without it would end the save there.
const WCHAR kFrame[] = u"<?xml version='1.0' encoding='Shift-JIS'?>"
                       u"<fo:root xmlns:fo='http://www.w3.org/1999/XSL/Format' version='1.0'>"
                       u"<fo:block-container/></fo:root>";
// Differs from kFrame only in the id on the root. It is chosen when ShowInlineAnswers is off, and
// not for the kunten form.
const WCHAR kFrameAnswersHidden[] = u"<?xml version='1.0' encoding='Shift-JIS'?>"
                                    u"<fo:root xmlns:fo='http://www.w3.org/1999/XSL/Format' version='1.0' "
                                    u"id='cyukaiinvisible'><fo:block-container/></fo:root>";

} // namespace

// Every way out runs through FinishSave, even when the arguments are refused or an earlier write
// has failed. So the staged picture and object files are either put in place or removed, and
// m_bWriteFailed is clear for the next save.
BOOL CPrintStorage::SaveDocumentForm(CQMXMLNode* pTree, const char* path, BOOL bKanbun) {
    BOOL ok = FALSE;
    if (!QMIsNullNode(pTree) && path && *path && !m_bWriteFailed) {
        ok = TrapFailures([&] {
            IXMLDOMDocument2Ptr dom = CreateXmlDocument();
            if (!dom) throw 0;
            const WCHAR* frame = !bKanbun && !ShowInlineAnswers ? kFrameAnswersHidden : kFrame;
            if (!dom->loadXML(frame)) {
                ShowXmlParseError(m_Storage, u"XML", dom->parseError());
                throw 0;
            }
            // The declaration goes out as the frame gives it, quotes and all.
            IXMLDOMNodePtr decl = dom->firstChild();
            if (decl && decl->nodeType() == NODE_PROCESSING_INSTRUCTION && decl->nodeName() == u"xml")
                decl->put_nodeValue(u"version='1.0' encoding='Shift-JIS'");
            // The fo prefix has to be bound before selectSingleNode, or the XPath below could not
            // resolve it.
            dom->setProperty(u"SelectionLanguage", u"XPath");
            dom->setProperty(u"SelectionNamespaces", u"xmlns:fo='http://www.w3.org/1999/XSL/Format'");
            IXMLDOMElementPtr box = dom->selectSingleNode(u"//fo:block-container");
            if (!box) throw 0;
            CWriteContext ctx;
            ctx.Reset();
            const BOOL written = bKanbun ? WriteKanbunFoContainer(pTree, box, CStringW(), &ctx)
                                         : WriteMathFoContainer(pTree, box, CStringW(), &ctx);
            if (!written) throw 0;
            // Comes last, so a tree that fails to build leaves the file at path untouched.
            dom->save(PathToWide(path).c_str());
        });
    }
    return FinishSave(ok);
}

BOOL CPrintStorage::SaveMathFile(CQMXMLNode* pTree, const char* path) {
    return SaveDocumentForm(pTree, path, FALSE);
}

BOOL CPrintStorage::SaveKanbunFile(CQMXMLNode* pTree, const char* path) {
    return SaveDocumentForm(pTree, path, TRUE);
}

// Tries up to 0x10000 numbers, starting from one mixed from process id and time. Only an existing
// name moves it on to the next number; another error, such as a missing folder, ends the search at
// once.
BOOL MakeDocumentFormTempPath(const char* prefix, const char* extension, CString* pPath) {
    if (!prefix || !extension || !pPath) return FALSE;
    std::string folder = std::getenv("TMPDIR") && *std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    if (folder.back() != '/') folder += '/';
    const unsigned seed = (unsigned)getpid() ^ (unsigned)std::time(nullptr);
    for (unsigned i = 0; i < 0x10000; ++i) {
        // Keeps the low 16 bits and turns 0 into 1: seed 0xFFFF gives FFFF, and the next step,
        // 0x10000, gives 1.
        const unsigned number = ((seed + i) & 0xFFFF) ? (seed + i) & 0xFFFF : 1;
        char name[64];
        std::snprintf(name, sizeof name, "%s%X.TMP", prefix, number);
        const std::string path = folder + name;
        const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return FALSE;
        }
        ::close(fd);
        ::unlink(path.c_str());
        std::string upper = name;
        // Upper-cases the name but not the folder. The extension goes in afterwards, keeps its
        // case and must bring its own dot: prefix "qm", number 1A2B and ".qmi" give "QM1A2B.qmi".
        for (char& c : upper) c = (char)std::toupper((unsigned char)c);
        const size_t tmp = upper.find(".TMP");
        if (tmp != std::string::npos) upper.replace(tmp, 4, extension);
        *pPath = CString(folder + upper);
        return TRUE;
    }
    return FALSE;
}
