// Version resources read from the section ".qm_version" of ELF files. The file is outside input:
// every offset and length it gives is checked against the file before it is used, and a block
// whose nodes do not fit inside one another is refused.
#include "platform/win/CodePage.h"
#include "platform/win/Version.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kSectionName[] = ".qm_version";
// A block's length is a 16-bit field.
constexpr size_t kMaxBlock = 0xFFFF;
// More sections than any real file has; a count above it is damage.
constexpr uint64_t kMaxSections = 1u << 20;
constexpr uint32_t kNoBits = 8;      // SHT_NOBITS: a section without bytes in the file
constexpr uint16_t kXIndex = 0xFFFF; // SHN_XINDEX: the true value stands in section 0

uint64_t Le(const BYTE* p, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

class CElfFile {
public:
    explicit CElfFile(const char* path) {
        if (path) m_fd = ::open(path, O_RDONLY | O_CLOEXEC);
        struct stat st;
        if (m_fd >= 0 && ::fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode)) m_size = (uint64_t)st.st_size;
    }
    ~CElfFile() {
        if (m_fd >= 0) ::close(m_fd);
    }
    CElfFile(const CElfFile&) = delete;
    CElfFile& operator=(const CElfFile&) = delete;

    bool Read(uint64_t offset, void* buf, size_t n) const {
        if (m_fd < 0 || offset > m_size || n > m_size - offset) return false;
        size_t done = 0;
        while (done < n) {
            const ssize_t r = ::pread(m_fd, static_cast<char*>(buf) + done, n - done, (off_t)(offset + done));
            if (r <= 0) return false;
            done += (size_t)r;
        }
        return true;
    }

    // The bytes of the named section; false when the file is no readable ELF file or lacks it.
    bool Section(const char* name, std::vector<BYTE>* out) {
        BYTE h[64];
        if (!Read(0, h, 16) ||
            std::memcmp(h,
                        "\x7f"
                        "ELF",
                        4) != 0 ||
            h[5] != 1)
            return false;
        const bool wide = h[4] == 2;
        if (!wide && h[4] != 1) return false;
        if (!Read(0, h, wide ? 64 : 52)) return false;
        m_wide = wide;
        const uint64_t shoff = wide ? Le(h + 0x28, 8) : Le(h + 0x20, 4);
        const uint64_t entsize = Le(h + (wide ? 0x3A : 0x2E), 2);
        uint64_t count = Le(h + (wide ? 0x3C : 0x30), 2);
        uint64_t strndx = Le(h + (wide ? 0x3E : 0x32), 2);
        if (shoff == 0 || shoff >= m_size || entsize < (wide ? 64u : 40u)) return false;
        m_shoff = shoff;
        m_entsize = entsize;
        CHeader first;
        if (!Header(0, &first)) return false;
        if (count == 0) count = first.size;
        if (strndx == kXIndex) strndx = first.link;
        if (count == 0 || count > kMaxSections || count > (m_size - shoff) / entsize || strndx >= count)
            return false;
        CHeader strings;
        if (!Header(strndx, &strings) || strings.type == kNoBits) return false;
        const size_t nameLen = std::strlen(name) + 1;
        for (uint64_t i = 1; i < count; ++i) {
            CHeader s;
            if (!Header(i, &s)) return false;
            if (s.name >= strings.size || strings.size - s.name < nameLen) continue;
            char found[64];
            if (nameLen > sizeof found || !Read(strings.offset + s.name, found, nameLen)) continue;
            if (std::memcmp(found, name, nameLen) != 0) continue;
            if (s.type == kNoBits || s.size > kMaxBlock) return false;
            out->assign((size_t)s.size, 0);
            return Read(s.offset, out->data(), out->size());
        }
        return false;
    }

private:
    struct CHeader {
        uint64_t name = 0, type = 0, offset = 0, size = 0, link = 0;
    };

    bool Header(uint64_t index, CHeader* out) const {
        BYTE b[64];
        if (index > (m_size - m_shoff) / m_entsize) return false;
        if (!Read(m_shoff + index * m_entsize, b, m_wide ? 64 : 40)) return false;
        out->name = Le(b, 4);
        out->type = Le(b + 4, 4);
        out->offset = m_wide ? Le(b + 24, 8) : Le(b + 16, 4);
        out->size = m_wide ? Le(b + 32, 8) : Le(b + 20, 4);
        out->link = m_wide ? Le(b + 40, 4) : Le(b + 24, 4);
        return true;
    }

    int m_fd = -1;
    uint64_t m_size = 0;
    bool m_wide = true;
    uint64_t m_shoff = 0;
    uint64_t m_entsize = 1;
};

size_t Align4(size_t n) {
    return (n + 3) & ~(size_t)3;
}

// The section of the file with the length its root node gives, checked against the section.
bool ReadBlock(const char* path, std::vector<BYTE>* block) {
    CElfFile file(path);
    if (!file.Section(kSectionName, block) || block->size() < 6) return false;
    const size_t root = (size_t)Le(block->data(), 2);
    if (root < 6 || root > block->size()) return false;
    block->resize(root);
    return true;
}

// The buffer: the block, padded to four bytes, then as many bytes for the cp932 forms of its
// texts, each written at its text's own offset so that no two overlap.
size_t BufferSize(size_t root) {
    return 2 * Align4(root);
}

// One node of a block: its bounds, its key and where its value and children lie.
struct CNode {
    size_t begin = 0, end = 0;
    WORD type = 0;
    std::u16string key;
    size_t value = 0, valueBytes = 0;
    size_t children = 0;
};

bool ReadNode(const BYTE* block, size_t offset, size_t limit, CNode* node) {
    if (offset > limit || limit - offset < 6) return false;
    const size_t length = (size_t)Le(block + offset, 2);
    if (length < 6 || length > limit - offset) return false;
    node->begin = offset;
    node->end = offset + length;
    const size_t valueLength = (size_t)Le(block + offset + 2, 2);
    node->type = (WORD)Le(block + offset + 4, 2);
    node->key.clear();
    size_t p = offset + 6;
    for (;; p += 2) {
        if (p + 2 > node->end) return false; // a key without its NUL
        const char16_t c = (char16_t)Le(block + p, 2);
        if (c == 0) break;
        node->key += c;
    }
    node->value = std::min(Align4(p + 2), node->end);
    node->valueBytes = std::min(node->type == 1 ? valueLength * 2 : valueLength, node->end - node->value);
    node->children = std::min(Align4(node->value + node->valueBytes), node->end);
    return true;
}

bool SameKey(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if (x >= u'a' && x <= u'z') x = (char16_t)(x - u'a' + u'A');
        if (y >= u'a' && y <= u'z') y = (char16_t)(y - u'a' + u'A');
        if (x != y) return false;
    }
    return true;
}

// The steps of a query path, split at backslashes that are not the trail byte of a cp932 character.
std::vector<std::u16string> Steps(const char* path) {
    std::vector<std::u16string> steps;
    std::string step;
    auto flush = [&] {
        if (step.empty()) return;
        const int n = MultiByteToWideChar(CP_ACP, 0, step.data(), (int)step.size(), nullptr, 0);
        std::u16string w(n > 0 ? n : 0, u'\0');
        if (n > 0) MultiByteToWideChar(CP_ACP, 0, step.data(), (int)step.size(), w.data(), n);
        steps.push_back(w);
        step.clear();
    };
    for (const char* p = path; *p; ++p) {
        if (IsDBCSLeadByte((BYTE)*p) && p[1]) {
            step += *p++;
            step += *p;
        } else if (*p == '\\') {
            flush();
        } else {
            step += *p;
        }
    }
    flush();
    return steps;
}

} // namespace

LANGID GetUserDefaultLangID() {
    return 0x0411;
}

DWORD GetFileVersionInfoSizeA(LPCSTR lptstrFilename, DWORD* lpdwHandle) {
    if (lpdwHandle) *lpdwHandle = 0;
    std::vector<BYTE> block;
    if (!ReadBlock(lptstrFilename, &block)) return 0;
    return (DWORD)BufferSize(block.size());
}

BOOL GetFileVersionInfoA(LPCSTR lptstrFilename, DWORD, DWORD dwLen, LPVOID lpData) {
    std::vector<BYTE> block;
    if (!lpData || !ReadBlock(lptstrFilename, &block) || dwLen < BufferSize(block.size())) return FALSE;
    std::memset(lpData, 0, BufferSize(block.size()));
    std::memcpy(lpData, block.data(), block.size());
    return TRUE;
}

BOOL VerQueryValueA(LPCVOID pBlock, LPCSTR lpSubBlock, LPVOID* lplpBuffer, UINT* puLen) {
    if (!pBlock || !lpSubBlock || !lplpBuffer) return FALSE;
    BYTE* block = static_cast<BYTE*>(const_cast<void*>(pBlock));
    const size_t root = (size_t)Le(block, 2);
    CNode node;
    if (!ReadNode(block, 0, root, &node)) return FALSE;
    for (const std::u16string& step : Steps(lpSubBlock)) {
        bool found = false;
        CNode child;
        for (size_t at = node.children; at < node.end; at = Align4(child.end)) {
            if (!ReadNode(block, at, node.end, &child)) break;
            if (SameKey(child.key, step)) {
                found = true;
                break;
            }
        }
        if (!found) return FALSE;
        node = child;
    }
    if (node.type != 1) {
        if (node.valueBytes == 0) return FALSE;
        *lplpBuffer = block + node.value;
        if (puLen) *puLen = (UINT)node.valueBytes;
        return TRUE;
    }
    // A text: its cp932 form in the second half of the buffer, at the text's own offset.
    std::u16string text;
    for (size_t i = 0; i + 2 <= node.valueBytes; i += 2) {
        const char16_t c = (char16_t)Le(block + node.value + i, 2);
        if (c == 0) break;
        text += c;
    }
    static char empty[1] = {0};
    const size_t room = node.valueBytes;
    std::string ansi;
    if (!text.empty()) {
        const int n =
            WideCharToMultiByte(CP_ACP, 0, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
        ansi.assign(n > 0 ? n : 0, '\0');
        if (n > 0)
            WideCharToMultiByte(CP_ACP, 0, text.data(), (int)text.size(), ansi.data(), n, nullptr, nullptr);
    }
    if (room == 0) {
        *lplpBuffer = empty;
        if (puLen) *puLen = 1;
        return TRUE;
    }
    // Cut at a character boundary when the text and its NUL do not fit.
    if (ansi.size() + 1 > room) {
        size_t keep = 0;
        for (size_t i = 0; i < ansi.size();) {
            const size_t width = IsDBCSLeadByte((BYTE)ansi[i]) && i + 1 < ansi.size() ? 2 : 1;
            if (i + width + 1 > room) break;
            i += width;
            keep = i;
        }
        ansi.resize(keep);
    }
    char* out = reinterpret_cast<char*>(block + Align4(root) + node.value);
    std::memcpy(out, ansi.c_str(), ansi.size() + 1);
    *lplpBuffer = out;
    if (puLen) *puLen = (UINT)ansi.size() + 1;
    return TRUE;
}
