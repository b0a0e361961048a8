// Helpers for the cabinet tests: a fresh folder per test, whole files, a cabinet read back and
// crafted with libgcab itself, and outside commands.
#pragma once

#include "platform/win/WinTypes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <libgcab.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace cabtest {

// An empty folder of the test's own, ending in "/".
inline std::string FreshFolder() {
    // Beside the test program when no folder is given, so that two trees never share one.
    const char* given = std::getenv("QM_TEST_TMP");
    char cwd[4096];
    std::string base = given ? given : std::string(getcwd(cwd, sizeof cwd) ? cwd : ".") + "/tmp";
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(t->test_suite_name()) + "." + t->name();
    std::replace(name.begin(), name.end(), '/', '_');
    std::string folder = base + "/" + name + "/";
    std::string cmd = "rm -rf '" + folder + "' && mkdir -p '" + folder + "'";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot make " << folder;
    return folder;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The names in a folder, sorted.
inline std::vector<std::string> List(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Bytes that do not compress to nothing, so that MSZIP has work to do.
inline std::string SampleBytes(size_t n, unsigned seed) {
    std::string s(n, 0);
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        s[i] = (char)((i % 7 == 0) ? (seed >> 16) : 'a' + i % 26);
    }
    return s;
}

// One entry as libgcab reads it.
struct Entry {
    std::string name; // as stored
    std::string data;
    guint32 attributes = 0;
    int compression = -1;
    WORD date = 0, time = 0;
};

// Reads a cabinet with libgcab alone; false when it cannot.
inline bool ReadWithGcab(const std::string& path, std::vector<Entry>* pEntries) {
    pEntries->clear();
    GFile* file = g_file_new_for_path(path.c_str());
    GFileInputStream* in = g_file_read(file, nullptr, nullptr);
    g_object_unref(file);
    if (!in) return false;
    GCabCabinet* cab = gcab_cabinet_new();
    bool ok = gcab_cabinet_load(cab, G_INPUT_STREAM(in), nullptr, nullptr) &&
              gcab_cabinet_extract_simple(cab, nullptr, nullptr, nullptr, nullptr, nullptr);
    g_object_unref(in);
    GPtrArray* folders = ok ? gcab_cabinet_get_folders(cab) : nullptr;
    for (guint i = 0; folders && i < folders->len; ++i) {
        GCabFolder* folder = GCAB_FOLDER(g_ptr_array_index(folders, i));
        GSList* files = gcab_folder_get_files(folder);
        for (GSList* p = files; p; p = p->next) {
            GCabFile* f = GCAB_FILE(p->data);
            Entry e;
            e.name = gcab_file_get_name(f);
            gsize n = 0;
            GBytes* b = gcab_file_get_bytes(f);
            const char* d = b ? (const char*)g_bytes_get_data(b, &n) : nullptr;
            e.data.assign(d ? d : "", n);
            e.attributes = gcab_file_get_attributes(f);
            e.compression = gcab_folder_get_comptype(folder);
            if (GDateTime* dt = gcab_file_get_date_time(f)) {
                e.date = (WORD)(((g_date_time_get_year(dt) - 1980) << 9) | (g_date_time_get_month(dt) << 5) |
                                g_date_time_get_day_of_month(dt));
                e.time = (WORD)((g_date_time_get_hour(dt) << 11) | (g_date_time_get_minute(dt) << 5) |
                                (g_date_time_get_second(dt) / 2));
                g_date_time_unref(dt);
            }
            pEntries->push_back(e);
        }
        g_slist_free(files);
    }
    g_object_unref(cab);
    return ok;
}

// Writes a cabinet of (stored name, bytes) entries with libgcab alone, names as given.
inline bool WriteWithGcab(const std::string& path,
                          const std::vector<std::pair<std::string, std::string>>& entries) {
    GCabCabinet* cab = gcab_cabinet_new();
    GCabFolder* folder = gcab_folder_new(GCAB_COMPRESSION_MSZIP);
    bool ok = true;
    for (const auto& e : entries) {
        GBytes* bytes = g_bytes_new(e.second.data(), e.second.size());
        GCabFile* f = gcab_file_new_with_bytes(e.first.c_str(), bytes);
        g_bytes_unref(bytes);
        ok = ok && gcab_folder_add_file(folder, f, FALSE, nullptr, nullptr);
        g_object_unref(f);
    }
    GFile* file = g_file_new_for_path(path.c_str());
    GFileOutputStream* out =
        ok ? g_file_replace(file, nullptr, FALSE, G_FILE_CREATE_NONE, nullptr, nullptr) : nullptr;
    ok = out && gcab_cabinet_add_folder(cab, folder, nullptr) &&
         gcab_cabinet_write_simple(cab, G_OUTPUT_STREAM(out), nullptr, nullptr, nullptr, nullptr) &&
         g_output_stream_close(G_OUTPUT_STREAM(out), nullptr, nullptr);
    if (out) g_object_unref(out);
    g_object_unref(file);
    g_object_unref(folder);
    g_object_unref(cab);
    return ok;
}

// The checksum of a data block: its bytes, then its two size words, taken as little-endian
// words and folded by exclusive or (libgcab checks every block).
inline unsigned DataChecksum(const std::string& bytes, unsigned seed) {
    const unsigned char* p = (const unsigned char*)bytes.data();
    size_t n = bytes.size();
    unsigned sum = seed;
    for (; n >= 4; n -= 4, p += 4) sum ^= p[0] | (p[1] << 8) | (p[2] << 16) | ((unsigned)p[3] << 24);
    unsigned tail = 0;
    switch (n) {
    case 3:
        tail |= (unsigned)*p++ << 16;
        [[fallthrough]];
    case 2:
        tail |= (unsigned)*p++ << 8;
        [[fallthrough]];
    case 1:
        tail |= *p++;
    }
    return sum ^ tail;
}

// A cabinet built byte by byte with one uncompressed folder per entry, as writers that start a
// new folder past a size threshold make them (libgcab writes one folder only).
inline std::string StoredCabinet(const std::vector<std::pair<std::string, std::string>>& entries, WORD date,
                                 WORD time) {
    auto put16 = [](std::string& s, unsigned v) {
        s += (char)(v & 0xff);
        s += (char)((v >> 8) & 0xff);
    };
    auto put32 = [&](std::string& s, unsigned v) {
        put16(s, v & 0xffff);
        put16(s, v >> 16);
    };
    const size_t n = entries.size();
    std::string files;
    for (size_t i = 0; i < n; ++i) {
        put32(files, (unsigned)entries[i].second.size());
        put32(files, 0);
        put16(files, (unsigned)i);
        put16(files, date);
        put16(files, time);
        put16(files, 0x20);
        files += entries[i].first;
        files += '\0';
    }
    const size_t filesAt = 36 + 8 * n;
    size_t dataAt = filesAt + files.size();
    std::string folders, data;
    for (size_t i = 0; i < n; ++i) {
        put32(folders, (unsigned)(dataAt + data.size()));
        put16(folders, 1); // one data block
        put16(folders, 0); // stored
        std::string sizes;
        put16(sizes, (unsigned)entries[i].second.size());
        put16(sizes, (unsigned)entries[i].second.size());
        put32(data, DataChecksum(sizes, DataChecksum(entries[i].second, 0)));
        data += sizes + entries[i].second;
    }
    std::string header = "MSCF";
    put32(header, 0);
    put32(header, (unsigned)(dataAt + data.size()));
    put32(header, 0);
    put32(header, (unsigned)filesAt);
    put32(header, 0);
    header += (char)3;
    header += (char)1;
    put16(header, (unsigned)n);
    put16(header, (unsigned)n);
    put16(header, 0);
    put16(header, 12345);
    put16(header, 0);
    return header + folders + files + data;
}

// Runs a shell command; its standard output, the exit status through pStatus.
inline std::string RunCommand(const std::string& command, int* pStatus) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) {
        *pStatus = -1;
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    *pStatus = pclose(p);
    return out;
}

// Sets the local time zone for one test.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (old) m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    std::string m_old;
};

inline WORD DosDate(int y, int m, int d) {
    return (WORD)(((y - 1980) << 9) | (m << 5) | d);
}
inline WORD DosTime(int h, int mi, int s) {
    return (WORD)((h << 11) | (mi << 5) | (s / 2));
}

} // namespace cabtest
