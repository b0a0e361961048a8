// The four parts of a question record as the bank stores them: each part is built as a
// paragraph of a small sheet in the model (its text in the program's default fonts, formulas
// from their MathML, pictures drawn for it, numbers, score marks and in-text answers), and
// written by the storage's element writer and FO object writer as a saved sheet holds it: the
// part's body is the content of its data element (M?0MDAI ...), the template its
// fo:block-container (M?0SDAI ...). The pictures the sheet links are written by the element
// writer into the image folder, under the record's names ("%d-%d-%02d.png").
#pragma once

#include "question_search/bank/BankSource.h"

#include <array>
#include <memory>
#include <string>

class CPrintStorage;

struct BankPartTexts {
    std::array<std::u16string, kBankPartCount> body;
    std::array<std::u16string, kBankPartCount> templ;
};

class CBankPartWriter {
public:
    CBankPartWriter();
    ~CBankPartWriter();

    // The parts of the record; its linked pictures and its loose pictures go into the folder
    // (which ends with "/"). Throws CBankSourceError at the record's place for content that
    // cannot be built (a formula that is no MathML, an unknown drawing) or a picture that
    // cannot be written.
    BankPartTexts Write(const BankRecord& record, const std::string& imageFolder);

private:
    std::unique_ptr<CPrintStorage> m_pStorage;
};
