// Carries a re-search caller's work on its saved sheet into the print file just generated: each
// question of the saved sheet flagged for carrying over replaces the database version of the same
// question, with its templates; the saved sheet's name field and text boxes are copied over.
// Either the whole reflection is saved into the print file, or the file stays as it was written.
#pragma once
#include "platform/afx/String.h"
#include "question_search/generation/QmpForeignFileEraser.h"
#include "question_search/generation/QmpLayout.h"
#include "question_search/generation/QmpParser.h"

#include <map>

class QmpReflector : public QmpParser {
public:
    // Nothing to do (and TRUE) for an empty saved-sheet path.
    virtual BOOL Reflect(const char* pszSavedSheet, const char* pszPrintFile);
    virtual BOOL Open(const char* pszSavedSheet, const char* pszPrintFile);
    // Saves the target to the path and erases the linked files it stopped using; with no path
    // nothing is saved or erased. The documents go in any case.
    virtual BOOL Close(const char* pszPrintFile);
    virtual BOOL SelectQuestions(const IXMLDOMDocument2Ptr& doc, IXMLDOMNodeListPtr* pList);
    virtual BOOL SelectQuestionTemplates(const IXMLDOMDocument2Ptr& doc, IXMLDOMNodeListPtr* pList);
    virtual BOOL ReadQuestionRecords(const IXMLDOMDocument2Ptr& doc,
                                     std::vector<QmpMondaiIdTagAnalizer::Record>* pRecords);
    virtual BOOL ReadPartPositions(const IXMLDOMDocument2Ptr& doc,
                                   std::vector<QmpQuestionPosition>* pPositions);
    virtual BOOL ReflectAll();
    virtual BOOL ReflectQuestions();
    virtual BOOL ReplaceQuestion(const QmpMondaiIdTagAnalizer::Record& record, int nSource);
    virtual BOOL ReplaceQuestionTemplates(const QmpMondaiIdTagAnalizer::Record& record, int nSource);
    virtual int FindRecord(const QmpMondaiIdTagAnalizer::Record& record);
    virtual BOOL ReplaceTemplateContent(const IXMLDOMNodePtr& source, const IXMLDOMNodePtr& target);
    virtual BOOL ReflectNameField();
    virtual BOOL CopyNameField();
    virtual BOOL CopyNameFieldTemplate();
    virtual BOOL AddNameFieldApplication();
    virtual BOOL UseNameFieldPageMaster();
    virtual BOOL ReflectTextBoxes();
    virtual BOOL CopyTextBoxes();
    virtual BOOL CopyTextBoxTemplates();
    virtual BOOL CopyTextBoxApplications();
    // Every text box's template or application of the saved sheet reaches the target: in front of
    // the neighbour it had, or at the end when the target lacks that neighbour or it had none.
    virtual BOOL CopyTextBoxNodes(const char16_t* pszElement, const char16_t* pszAttribute);
    ~QmpReflector() override;

    // Why the last reflection failed, for the message that names it; empty after a success.
    const CString& GetError() const { return m_strError; }

protected:
    BOOL Fail(const char* pszWhy);
    // The first node of the list (in the document) whose attribute has the value; compared in
    // code, so no value from a file becomes part of a query.
    IXMLDOMNodePtr FindByAttribute(const IXMLDOMDocument2Ptr& doc, const char16_t* pszElement,
                                   const char16_t* pszAttribute, const std::u16string& value);
    // Inserts the node into the target's print element before its first dmon (before the
    // stylesheet when there is none).
    BOOL InsertBeforeQuestions(const IXMLDOMNodePtr& node);

    bool m_bOpen = false;
    QmpForeignFileEraser m_Eraser;
    IXMLDOMDocument2Ptr m_pSource, m_pTarget;
    IXMLDOMNodeListPtr m_pSourceQuestions, m_pTargetQuestions;
    IXMLDOMNodeListPtr m_pSourceTemplates, m_pTargetTemplates;
    std::vector<QmpMondaiIdTagAnalizer::Record> m_SourceRecords, m_TargetRecords;
    std::vector<QmpQuestionPosition> m_SourcePositions, m_TargetPositions;
    // Templates by their match; the reflection changes their content, never the templates.
    std::map<std::u16string, IXMLDOMNodePtr> m_SourceIndex, m_TargetIndex;
    CString m_strError;
};
