// Private to the window layer: the widgets behind the control classes. A control's state lives
// in its widget, so that a temporary wrapper (GetDlgItem cast to the control class) works as
// well as the attached object.
#pragma once
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QToolButton>

#include "platform/afxwin/WndState.h"

#include <QValidator>

#include <functional>

void QmRegisterControlClasses();

// The widget of a control's window when it is of the control's kind (null otherwise).
template <class T> T* QmWidgetOf(const CWnd* w) {
    return dynamic_cast<T*>(w->GetWidget());
}

// The owner-draw requests a parent reflects to a control's object; TRUE when one was handled.
struct QmOwnerDrawHandlers {
    std::function<void(LPDRAWITEMSTRUCT)> draw;
    std::function<void(LPMEASUREITEMSTRUCT)> measure;
    std::function<int(LPCOMPAREITEMSTRUCT)> compare;
    std::function<void(LPDELETEITEMSTRUCT)> remove;
};
BOOL QmReflectOwnerDraw(const QmOwnerDrawHandlers& h, UINT message, LPARAM lParam, LRESULT* pResult);

// The strings and item data of a list or combo box model, with the Windows lists' answers.
int QmListCopyText(const QAbstractItemModel* m, int row, LPTSTR buffer);
CString QmListText(const QAbstractItemModel* m, int row);
int QmListTextLen(const QAbstractItemModel* m, int row);
int QmListFind(const QAbstractItemModel* m, int nStartAfter, LPCTSTR text, bool exact);
DWORD_PTR QmListData(const QAbstractItemModel* m, int row);
int QmListSetData(QAbstractItemModel* m, int row, DWORD_PTR data);

// Refuses a text longer than the limit (cp932 bytes, 0 for none), and non-digits when asked;
// a refusal tells the notifying control's parent EN_MAXTEXT.
class QmLimitValidator : public QValidator {
public:
    QmLimitValidator(QObject* parent, std::function<int()> limit, bool digits, QWidget* notify)
        : QValidator(parent), m_limit(std::move(limit)), m_digits(digits), m_notify(notify) {}
    State validate(QString& input, int& pos) const override;

private:
    std::function<int()> m_limit;
    bool m_digits;
    QWidget* m_notify;
};
DWORD QmStyleOf(const QWidget* w);

// Owner-drawn items: asks the parent of the control to draw one item into a bitmap of the
// rectangle's size and paints it.
void QmOwnerDraw(QWidget* control, UINT ctlType, UINT itemID, UINT action, UINT state, ULONG_PTR itemData,
                 QPainter* painter, const QRect& rect);
// Asks the parent of the control for an owner-drawn item's height (itemID -1: the selection field).
UINT QmMeasureItem(QWidget* control, UINT ctlType, int itemID, UINT defaultHeight, ULONG_PTR itemData);

// String lists shared by the combo and list boxes: find by prefix or whole text, ignoring ASCII
// case as the Windows lists do, and the place of a sorted insertion.
int QmFindString(const QAbstractItemModel* m, int nStartAfter, const QString& text, bool exact);
int QmSortedRow(const QAbstractItemModel* m, const QString& text);

class QmButton : public QmBridged<QPushButton>, public QmTextWidget {
public:
    QmButton(QWidget* parent, DWORD style);
    QString qmText() const override { return m_text; }
    void qmSetText(const QString& t) override;
    QPixmap m_image; // BS_BITMAP / BS_ICON

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString m_text;
};

// Check boxes and radio buttons: auto ones change their state when clicked, plain ones leave
// it to the program; an auto radio button clears the others of its group.
template <class Base> class QmCheckable : public QmBridged<Base>, public QmTextWidget {
public:
    QmCheckable(QWidget* parent, DWORD style) : QmBridged<Base>(parent) {
        this->setAutoExclusive(false);
        this->setProperty(QM_PROP_STYLE, (uint)style);
        // A click tells the parent, as a push button's does.
        QObject::connect(this, &QAbstractButton::clicked, this,
                         [this]() { CWndBridge::NotifyParent(this, BN_CLICKED); });
    }
    QString qmText() const override { return m_text; }
    void qmSetText(const QString& t) override {
        m_text = t;
        this->setText(t);
    }

protected:
    void nextCheckState() override;

private:
    QString m_text;
};
using QmCheck = QmCheckable<QCheckBox>;
using QmRadio = QmCheckable<QRadioButton>;

class QmGroup : public QmBridged<QGroupBox>, public QmTextWidget {
public:
    explicit QmGroup(QWidget* parent) : QmBridged<QGroupBox>(parent) {}
    QString qmText() const override { return m_text; }
    void qmSetText(const QString& t) override {
        m_text = t;
        setTitle(QmStripMnemonic(t));
    }

private:
    QString m_text;
};

class QmEdit : public QmBridged<QLineEdit>, public QmTextWidget {
public:
    QmEdit(QWidget* parent, DWORD style);
    QString qmText() const override { return text(); }
    void qmSetText(const QString& t) override;
    int m_limit = 0; // cp932 bytes; 0: none
    bool m_modified = false;
    // The selection an edit keeps while another window has the focus (Qt's line edit drops it).
    void keepSelection(int start, int length);
    void restoreKeptSelection();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    int m_keptStart = -1;
    int m_keptLength = 0;
};

class QmMultiEdit : public QmBridged<QPlainTextEdit>, public QmTextWidget {
public:
    QmMultiEdit(QWidget* parent, DWORD style);
    QString qmText() const override;
    void qmSetText(const QString& t) override;
    int m_limit = 0;
    bool m_modified = false;
};

class QmStatic : public QmBridged<QLabel>, public QmTextWidget {
public:
    QmStatic(QWidget* parent, DWORD style);
    QString qmText() const override { return m_text; }
    void qmSetText(const QString& t) override;
    void setImage(const QImage& img);
    HBITMAP m_hBitmap = nullptr;
    HICON m_hIcon = nullptr;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void paintStatic(QPaintEvent* e);
    QString m_text;
    DWORD m_style;
};

class QmCombo;
class QmItemDelegate : public QStyledItemDelegate {
public:
    QmItemDelegate(QWidget* control, UINT ctlType)
        : QStyledItemDelegate(control), m_control(control), m_type(ctlType) {}
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override;
    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override;
    int m_itemHeight = 0; // 0: ask the parent once

private:
    QWidget* m_control;
    UINT m_type;
};

class QmCombo : public QmBridged<QComboBox>, public QmTextWidget {
public:
    QmCombo(QWidget* parent, DWORD style, int droppedHeight);
    QString qmText() const override;
    void qmSetText(const QString& t) override;
    void showPopup() override;
    void hidePopup() override;
    bool ownerDraw() const { return (m_style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
    DWORD m_style;
    int m_limit = 0;
    int m_droppedHeight;
    int m_droppedWidth = 0;
    bool m_dropped = false;
    int m_editHeight = 0;
    QmItemDelegate* m_delegate = nullptr;

    void updateEditHeight();

protected:
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
};

// The extended combo box: a window that holds a combo box with images.
class QmComboEx : public QmBridged<QWidget> {
public:
    QmComboEx(QWidget* parent, DWORD style, int droppedHeight);
    ~QmComboEx() override;
    QmCombo* m_combo;
    CWnd* m_comboWnd = nullptr; // the inner combo box's object
    HIMAGELIST m_images = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;
};

class QmList : public QmBridged<QListWidget> {
public:
    QmList(QWidget* parent, DWORD style);
    bool ownerDraw() const { return (m_style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
    DWORD m_style;
    QmItemDelegate* m_delegate = nullptr;
    bool m_programmatic = false;
    int m_horizontalExtent = 0; // pixels the items can be scrolled across

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

class QmUpDown : public QmBridged<QWidget>, public QmCreateHook {
public:
    QmUpDown(QWidget* parent, DWORD style);
    void qmAfterCreate() override;
    void step(bool up);
    void setPos(int pos, bool toBuddy = true);
    int readBuddy(bool* ok) const;
    void attachBuddy(QWidget* buddy);
    DWORD m_style;
    int m_lower = 100, m_upper = 0, m_pos = 0, m_base = 10;
    QPointer<QWidget> m_buddy;
    bool m_autoBuddyPending = false;
    QToolButton* m_up;
    QToolButton* m_down;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

class QmProgress : public QmBridged<QProgressBar> {
public:
    QmProgress(QWidget* parent, DWORD style);
    int m_step = 10;
};

class QmTab : public QmBridged<QWidget> {
public:
    QmTab(QWidget* parent, DWORD style);
    QTabBar* m_bar;
    std::vector<LPARAM> m_params;
    HIMAGELIST m_images = nullptr;
    bool m_programmatic = false;
    int m_current = -1;
    // Multi-line tabs: rows of tabs at least m_minWidth wide, the selected tab's row nearest
    // the page; the bar then only holds the tabs' texts and the selection.
    bool m_multiLine = false;
    int m_minWidth = 0;
    std::vector<QRect> m_tabRects;
    int m_rowsHeight = 0;
    void layoutBar();
    int barHeight() const;
    int tabAt(const QPoint& pos) const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

class QmScrollBarCtl : public QmBridged<QScrollBar> {
public:
    QmScrollBarCtl(QWidget* parent, DWORD style);
    SCROLLINFO m_info{sizeof(SCROLLINFO), 0, 0, 100, 0, 0, 0};
    void apply();
};
