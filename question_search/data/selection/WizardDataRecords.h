// The records the wizard's pages keep what the teacher chose in: an index entry (the book code and
// the five index keys of its path) and a question (its index path, question id, sub id and path
// number). The storages own them; the SQL generators, the question tree and the re-search read them.
#pragma once
#include "platform/afx/String.h"

enum { kIndexKeyCount = 6 };

struct WDS_DATA_BASE {
    virtual ~WDS_DATA_BASE() = default;
};

struct WDS_DATA_LISTTYPE_BASE : WDS_DATA_BASE {
    int nSelected = 0;
};

struct WDS_DATA_SELECTINDEX_BASE : WDS_DATA_LISTTYPE_BASE {
    // Key 0 the book code, keys 1 to 5 the index keys; keys below the entry's own level are 0.
    int nKeys[kIndexKeyCount] = {};

    ~WDS_DATA_SELECTINDEX_BASE() override = default;
    // The number of leading nonzero keys less 1: 0 for a book code alone, -1 when key 0 is 0.
    virtual int GetLevel() const;
    // Four characters a key, read as "%04x" reads them; a group that does not read as
    // hexadecimal keeps its key, a group the text is too short for gives 0.
    virtual void SetKeysFromText(const CString& strText);
    // The keys 0 to the level, "%04x" each; empty for a negative level.
    virtual CString GetKeyText(int nLevel) const;
};

struct WDS_DATA_SELECTINDEX : WDS_DATA_SELECTINDEX_BASE {
    enum { kNotChosen = 0, kChosen = 1, kChosenBelow = 2 };
    // kChosenBelow: questions under the entry are chosen on the question page.
    int nState = kNotChosen;
};

// Question ids from this one on are provisional: the caller's sheet holds questions the
// databases do not; sub ids from kFirstUnregisteredSub on likewise.
enum { kFirstProvisionalId = 99980001, kFirstUnregisteredSub = 20001 };

struct WDS_DATA_SELECTQUESTION_KEY {
    int nQuestionId = 0; // M30MKEY
    int nSubId = 0;      // M30MSEQ
    int nPath = 0;       // M30PATH

    virtual ~WDS_DATA_SELECTQUESTION_KEY() = default;
    virtual BOOL IsMainQuestion() const { return nSubId == 0; }
    virtual BOOL IsNineSeries() const { return (nQuestionId / 10000) % 10 == 9; }
    virtual BOOL IsExtraSub() const { return nSubId >= 10000; }
    virtual BOOL HasNoPath() const { return nPath == 0; }
    // Its parts lie in the key database's M40, not in a data database's M50.
    virtual BOOL IsSpecial() const { return HasNoPath() || IsExtraSub() || IsNineSeries(); }
    virtual BOOL HasHighPath() const { return nPath >= 10; }
    virtual BOOL IsInRange() const {
        return nQuestionId < kFirstProvisionalId && nSubId < kFirstUnregisteredSub;
    }
    // Question id x 100000 + sub id.
    virtual double ToNumber() const { return nQuestionId * 100000.0 + nSubId; }
    // "%08d%05d": 13 digits for ids of at most eight and five digits.
    virtual CString GetKeyText() const;
    // The inverse of ToNumber, truncated toward zero; a value beyond the ids' range (or not a
    // number) gives ids clamped to the range of an int.
    virtual void SetFromNumber(double dValue);
};

struct WDS_DATA_SELECTQUESTION_BASE : WDS_DATA_SELECTINDEX_BASE, WDS_DATA_SELECTQUESTION_KEY {
    // M30MSFLG: 1 shows the answer field and answer of a big question's own record by default.
    int nOwnAnswer = 0;
    // Copied with the record, read by no one here.
    int nExtra = 0;

    ~WDS_DATA_SELECTQUESTION_BASE() override = default;
    // The index path's text (a level) and the question's (none).
    using WDS_DATA_SELECTINDEX_BASE::GetKeyText;
    using WDS_DATA_SELECTQUESTION_KEY::GetKeyText;
    virtual BOOL IsSameQuestion(const WDS_DATA_SELECTQUESTION_KEY& other) const {
        return nQuestionId == other.nQuestionId && nSubId == other.nSubId;
    }
    virtual BOOL HasOwnAnswer() const { return nOwnAnswer == 1; }
    virtual BOOL HasAnswerParts() const { return nSubId != 0 || nOwnAnswer == 1; }
};
