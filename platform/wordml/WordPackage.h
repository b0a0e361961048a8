// The Word stand-in's documents as WordprocessingML packages (.docx): the body, its styles
// and the pictures and embedded objects of its inline shapes, zipped.
#pragma once
#include "platform/afx/String.h"
#include "platform/wordml/WordModel.h"

#include <string>
#include <utility>
#include <vector>

// The parts of one package: names inside the zip and their bytes, in writing order.
typedef std::vector<std::pair<std::string, std::string>> CWmlPackageParts;

// Every part of the document's package.
CWmlPackageParts BuildWordPackageParts(CWmlDocument& doc);
// Zips the parts into the file (a UTF-8 path), replacing it only when the whole package was
// written. FALSE with the reason otherwise.
BOOL WriteZipPackage(const CWmlPackageParts& parts, const std::string& path, std::string* pError);
// Both steps.
BOOL SaveWordPackage(CWmlDocument& doc, const std::string& path, std::string* pError);
