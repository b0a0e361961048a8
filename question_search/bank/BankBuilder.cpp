// Building the bank into a folder of its own and swapping it into place.
#include "question_search/bank/BankBuilder.h"

#include "question_search/bank/BankDatabase.h"
#include "question_search/bank/BankParts.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char kKeyDb[] = "UlmarcKEY.mdb";
const char kDataDb[] = "UlmarcDAT.mdb";
const char kImages[] = "IMAGE/";
const char kCdFolder[] = "cd/";
const char kCdData[] = "DATA/";
// The marker's first line is the prefix of the CD's data folder, written with the Windows
// separator that the path manager reads.
const char kCdPrefix[] = "DATA\\";

// Fresh ids for a synthetic bank: the five last digits stay below 90000 (ten-thousands digit
// 0 to 8), or run from 90000 for nine-series questions.
const int kSyntheticBase = 30000000;
const int kSyntheticNineBase = 80000000;

int SyntheticId(int n, bool nine) {
    if (nine) return kSyntheticNineBase + (n / 10000) * 100000 + 90000 + n % 10000 + 1;
    // Each block of 100000 ids uses only its first 90000: n = 89999 gives 30089999 and n = 90000
    // gives 30100000.
    return kSyntheticBase + (n / 90000) * 100000 + n % 90000;
}

// The stem shared by a record's picture files and the references to them in its texts, such as
// "30000000-0" for the main record.
std::string RecordName(int id, int seq) {
    return std::to_string(id) + "-" + std::to_string(seq);
}

// The bank under construction: its folder, its three databases and the part writer.
class CBankUnderway {
public:
    CBankUnderway(const CBankSource& source, const std::string& folder) : m_source(source), m_folder(folder) {
        for (const BankVolume& v : source.m_volumes)
            if (CBankBuilder::IsOnCd(v.path)) m_cdPath = v.path;
        // SQLite creates a database file but not its folder; making the image folder also makes
        // the bank's folder above it.
        fs::create_directories(m_folder + kImages);
        m_key.reset(new CBankDatabase(m_folder + kKeyDb, source.m_password, CBankDatabase::KeyDatabase));
        m_data.reset(new CBankDatabase(m_folder + kDataDb, source.m_password, CBankDatabase::DataDatabase));
        // Without a volume on CD, m_cd stays null and no "cd" folder is made.
        if (m_cdPath >= 0) {
            fs::create_directories(CdFolder() + kCdData + kImages);
            m_cd.reset(new CBankDatabase(CdFolder() + kCdData + kDataDb, source.m_password,
                                         CBankDatabase::DataDatabase));
        }
        for (const BankVolume& v : source.m_volumes) m_key->InsertVolume(v);
        for (const BankBook& b : source.m_books) m_key->InsertBook(b);
        for (const BankIndexEntry& e : source.m_index) m_key->InsertIndexEntry(e);
    }

    std::string CdFolder() const { return m_folder + kCdFolder; }
    // Goes by the path alone, unlike the choice of database in Insert: a special record with path
    // 12 has its parts in the key database but its pictures on the CD.
    std::string ImageFolder(int path) const {
        return CBankBuilder::IsOnCd(path) ? CdFolder() + kCdData + kImages : m_folder + kImages;
    }

    // The M30 row and the part row where the search looks for them.
    void Insert(const BankRecord& r, const BankPartTexts& texts) {
        m_key->InsertQuestion(r);
        // Special is tested before the CD, so id 80090001 with path 12 goes to the key database
        // because its ten-thousands digit is 9.
        CBankDatabase* parts = CBankBuilder::IsSpecial(r.id, r.seq, r.path) ? m_key.get()
                               : CBankBuilder::IsOnCd(r.path)               ? m_cd.get()
                                                                            : m_data.get();
        if (!parts) throw CBankSourceError(r.place.file, r.place.line, "the path has no data CD");
        parts->InsertParts(r.id, r.seq, texts);
        ++m_summary.rows;
        // Sub id 0 marks a question's main record, so each question counts once however many rows
        // it has.
        if (r.seq == 0) ++m_summary.questions;
    }

    BankBuildSummary Finish() {
        m_key->Finish();
        m_data->Finish();
        if (m_cd) {
            m_cd->Finish();
            char marker[32];
            // The path is padded to three digits: path 10 gives VOLMARK8.010.
            std::snprintf(marker, sizeof marker, "VOLMARK8.%03d", m_cdPath);
            std::ofstream out(CdFolder() + marker, std::ios::binary);
            out << kCdPrefix << "\r\n";
            // The stream does not throw by itself, so this test is what turns a failed open or
            // write into an error.
            if (!out.flush()) throw std::runtime_error(CdFolder() + marker + ": cannot be written");
        }
        // Counted from the folders at the end, so linked and copied pictures count alike; the CD's
        // image folder may not exist.
        for (const std::string& images : {m_folder + kImages, CdFolder() + kCdData + kImages})
            if (fs::exists(images))
                for (const auto& e : fs::directory_iterator(images))
                    if (e.is_regular_file()) ++m_summary.pictures;
        return m_summary;
    }

    const CBankSource& m_source;
    std::string m_folder;
    CBankPartWriter m_writer;

private:
    int m_cdPath = -1;
    std::unique_ptr<CBankDatabase> m_key, m_data, m_cd;
    BankBuildSummary m_summary;
};

void WriteSourceQuestions(CBankUnderway& bank) {
    // Write puts the record's pictures into the given folder and returns the texts that Insert
    // stores.
    for (const BankRecord& r : bank.m_source.m_records)
        bank.Insert(r, bank.m_writer.Write(r, bank.ImageFolder(r.path)));
}

// Every synthetic question copies one of the sources' questions (its records, parts and
// pictures) under a fresh id and a new item, in turn.
void WriteSyntheticQuestions(CBankUnderway& bank, int count) {
    // Works in two passes: the first writes every source record once into a scratch folder and
    // keeps its texts and picture names, the second stamps out the copies from these, so no source
    // text is converted again for each copy.
    const CBankSource& source = bank.m_source;
    struct Prototype {
        std::vector<size_t> records;
        std::vector<BankPartTexts> texts;
        std::vector<std::vector<std::string>> pictures; // file names after "<id>-<seq>"
        bool nine = false;
    };
    std::vector<Prototype> prototypes;
    // Lies inside the bank's folder, so that links to the image folders stay on one file system
    // and a failed build removes it with the rest.
    const std::string scratch = bank.m_folder + ".prototypes/";
    fs::create_directories(scratch);
    for (size_t i = 0; i < source.m_records.size(); ++i) {
        const BankRecord& r = source.m_records[i];
        // A record with sub id 0 opens a prototype and the following ones join it, so the sources
        // must list a question's main record before its others.
        if (r.seq == 0) {
            prototypes.emplace_back();
            prototypes.back().nine = (r.id / 10000) % 10 == 9;
        }
        Prototype& p = prototypes.back();
        p.records.push_back(i);
        p.texts.push_back(bank.m_writer.Write(r, scratch));
        // The closing dash keeps "123-1-" from matching the pictures of "123-10".
        const std::string stem = RecordName(r.id, r.seq) + "-";
        std::vector<std::string> files;
        for (const auto& e : fs::directory_iterator(scratch)) {
            const std::string name = e.path().filename().string();
            // The kept suffix starts with the dash: "123-0-1.png" gives "-1.png", ready to follow
            // a new record name.
            if (name.compare(0, stem.size(), stem) == 0) files.push_back(name.substr(stem.size() - 1));
        }
        p.pictures.push_back(files);
    }
    std::vector<const BankIndexEntry*> items;
    for (const BankIndexEntry& e : source.m_index)
        if (e.level == 3) items.push_back(&e);
    if (prototypes.empty() || items.empty())
        throw std::runtime_error("the sources have no questions to copy");
    int plain = 0, nine = 0;
    for (int q = 0; q < count; ++q) {
        // Prototypes and items turn independently: with 3 prototypes and 2 items, q = 4 takes
        // prototype 1 and item 0.
        const Prototype& p = prototypes[(size_t)q % prototypes.size()];
        const BankIndexEntry& item = *items[(size_t)q % items.size()];
        // The two series count separately, and all records of one question share the id.
        const int id = SyntheticId(p.nine ? nine++ : plain++, p.nine);
        for (size_t k = 0; k < p.records.size(); ++k) {
            BankRecord r = source.m_records[p.records[k]];
            // Built before r.id changes. The opening quote and closing dash bound the match, so
            // "12-1 is not found inside "112-1 or "12-10.
            const std::u16string from = BankUtf8ToUtf16("\"" + RecordName(r.id, r.seq) + "-", r.place);
            r.id = id;
            r.item = {item.book, item.keys[0], item.keys[1], item.keys[2]};
            const std::u16string to = BankUtf8ToUtf16("\"" + RecordName(r.id, r.seq) + "-", r.place);
            // A copy, because the prototype's texts serve again in later turns with their original
            // names.
            BankPartTexts texts = p.texts[k];
            for (std::u16string& body : texts.body)
                for (size_t at = body.find(from); at != std::u16string::npos;
                     at = body.find(from, at + to.size()))
                    body.replace(at, from.size(), to);
            for (const std::string& suffix : p.pictures[k]) {
                // Uses the source record's id, since r.id is already the new one; the sub id is
                // the same in both.
                const std::string original =
                    scratch + RecordName(source.m_records[p.records[k]].id, r.seq) + suffix;
                // A hard link keeps the picture's data after its scratch name is removed; when
                // linking fails, the file is copied.
                const std::string copy = bank.ImageFolder(r.path) + RecordName(r.id, r.seq) + suffix;
                // A link costs no copy: the scratch folder goes when the bank is done.
                if (link(original.c_str(), copy.c_str()) != 0) fs::copy_file(original, copy);
            }
            bank.Insert(r, texts);
        }
    }
    // Removed before Finish, so the scratch folder does not go into the finished bank.
    fs::remove_all(scratch);
}

} // namespace

BankBuildSummary CBankBuilder::Build(const CBankSource& source, const std::string& target, int synthetic) {
    // Closing slashes must go because a suffix is added: "bank/" would otherwise put the building
    // folder inside the bank instead of beside it.
    std::string out = target;
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    const std::string building = out + ".building-" + std::to_string(getpid());
    // Clears what an earlier process with the same id may have left, since CBankDatabase refuses
    // an existing file.
    fs::remove_all(building);
    BankBuildSummary summary;
    try {
        // Lives only inside the try block, so its databases are closed before the folder is
        // swapped or removed.
        CBankUnderway bank(source, building + "/");
        if (synthetic > 0)
            WriteSyntheticQuestions(bank, synthetic);
        else
            WriteSourceQuestions(bank);
        summary = bank.Finish();
    } catch (...) {
        // Taking an error code keeps a failed removal from throwing in place of the build's own
        // error.
        std::error_code ignored;
        fs::remove_all(building, ignored);
        throw;
    }
    // The complete bank takes the old one's place in one step; the old one goes afterwards.
    if (fs::exists(out)) {
        // The exchange needs both names to exist, hence the test before it and the plain rename
        // for a first build.
        if (renameat2(AT_FDCWD, building.c_str(), AT_FDCWD, out.c_str(), RENAME_EXCHANGE) != 0) {
            std::error_code ignored;
            fs::remove_all(building, ignored);
            throw std::runtime_error(out + ": the new bank cannot take the old one's place");
        }
        // After the exchange this name holds the old bank, so this removes the old one and not the
        // new.
        fs::remove_all(building);
    } else if (std::rename(building.c_str(), out.c_str()) != 0) {
        std::error_code ignored;
        fs::remove_all(building, ignored);
        throw std::runtime_error(out + ": the new bank cannot be put in place");
    }
    return summary;
}
