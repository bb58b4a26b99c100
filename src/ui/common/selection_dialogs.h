// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small selection dialogs: a number, a date, a day and month, a month and
// year, a probability, a set of numbers or names, one name, a directory. They
// share one look (OK and Cancel image buttons at the top left, a prompt, the
// range in brackets, the entry, a warning while the entry is invalid) and one
// behaviour: OK is refused while the entry is invalid, and the caller's values
// change only on OK.
#include "foundation/dates.h"
#include "foundation/interaction.h"
#include "ui/common/ui_common.h"

#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace tessaret::ui {

// White on the highlight colour: how a dialog says that an entry is wrong.
void SetWarningColours(QLabel* label);

// An integer entry with its scroll bar below; the bar runs opposite to the
// value, so pushing it up increases the number.
class NumberField {
public:
    NumberField(QWidget* parent, long long minimum, long long maximum, int largeStep, int width);
    QLineEdit* Edit = nullptr;
    QScrollBar* Bar = nullptr;
    long long Minimum;
    long long Maximum;

    void SetValue(long long value);
    // The text as an integer within the field's range.
    bool Read(long long& value) const;
    void Place(int left, int top); // edit at (left, top), bar centred below
    int Width() const;
    int Bottom() const;
    std::function<void()> Changed;

private:
    bool updating_ = false;
};

class TSelectionDlg : public QDialog {
    Q_OBJECT
public:
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QLabel* WarningLbl = nullptr;

    // Whether the entry as typed is acceptable (and the warning text for it).
    virtual bool Validate() = 0;
    // After every keystroke: the warning shows the state of the entry.
    void UpdateWarning();

protected:
    TSelectionDlg(const QString& caption, QWidget* parent);
    void accept() override;

    QLabel* AddLabel(const QString& text);
    QFrame* Separator = nullptr;
    QWidget* FirstField = nullptr;
    static constexpr int kTop = 34; // first row below the buttons

    // Client width from the widest element: labels, the warning's right edge,
    // the fields' right edge, plus 10 pixels.
    int ContentWidth(std::initializer_list<QWidget*> widths, int fieldsRight) const;
    void CentreX(QWidget* w, int clientWidth, int top) const;
    void Finish(int clientWidth, int clientHeight);
    QString invalidText_ = "Invalid Entry!";
};

class TIntegerDlg : public TSelectionDlg {
    Q_OBJECT
public:
    TIntegerDlg(const QString& caption, const QString& prompt, int largeStep, long long maximum,
                long long minimum, long long value, const QString& unit, QWidget* parent);
    NumberField* Field = nullptr;
    QLabel* PromptLbl = nullptr;
    QLabel* RangeLbl = nullptr;
    QLabel* UnitLbl = nullptr;
    bool Validate() override;
    long long Value() const;
    ~TIntegerDlg() override;
};

// 16-bit and 32-bit variants differ only in their range.
class TSlctYearDlg : public TIntegerDlg {
    Q_OBJECT
    using TIntegerDlg::TIntegerDlg;
};
class TSelctIntDlg : public TIntegerDlg {
    Q_OBJECT
    using TIntegerDlg::TIntegerDlg;
};

class TSlctDyMoAndYrDlg : public TSelectionDlg {
    Q_OBJECT
public:
    TSlctDyMoAndYrDlg(const QString& caption, const QString& prompt, bool halfMonth,
                      const TDate& latest, const TDate& earliest, int year, int month, int day,
                      QWidget* parent);
    ~TSlctDyMoAndYrDlg() override;
    NumberField *DayField = nullptr, *MonthField = nullptr, *YearField = nullptr;
    QLabel* RangeLbl = nullptr;
    bool Validate() override;

private:
    bool halfMonth_;
    TDate latest_, earliest_;
};

class TSlctDayAndMonthDlg : public TSelectionDlg {
    Q_OBJECT
public:
    TSlctDayAndMonthDlg(const QString& caption, const QString& prompt, int month, int day,
                        QWidget* parent);
    ~TSlctDayAndMonthDlg() override;
    NumberField *DayField = nullptr, *MonthField = nullptr;
    bool Validate() override;
};

class TSlctMonthAndYearDlg : public TSelectionDlg {
    Q_OBJECT
public:
    TSlctMonthAndYearDlg(const QString& caption, const QString& prompt, bool quarter,
                         int earliestMonth, int earliestYear, int latestMonth, int latestYear,
                         int month, int year, QWidget* parent);
    ~TSlctMonthAndYearDlg() override;
    NumberField *MonthField = nullptr, *YearField = nullptr;
    QLabel* RangeLbl = nullptr;
    bool Validate() override;

private:
    bool quarter_;
    int earliest_, latest_; // month + 12 * year
};

class TSlctProbDlg : public TSelectionDlg {
    Q_OBJECT
public:
    TSlctProbDlg(const QString& caption, const QString& prompt, std::int32_t maximum,
                 std::int32_t minimum, std::int32_t value, QWidget* parent);
    ~TSlctProbDlg() override;
    QLineEdit* Edit = nullptr;
    QScrollBar* Bar = nullptr;
    QLabel* RangeLbl = nullptr;
    bool Validate() override;
    std::int32_t Value() const { return value_; }

private:
    std::int32_t maximum_, minimum_, value_ = 0;
    bool keepZeros_;
    bool updating_ = false;
};

// Check boxes in columns of 15: numbers (TPickBoxDlg) or names (TPickAppDlg).
class TPickBoxDlg : public TSelectionDlg {
    Q_OBJECT
public:
    TPickBoxDlg(int firstNumber, const std::vector<std::uint8_t>& flags, QWidget* parent);
    std::vector<QCheckBox*> Boxes;
    QLabel* CountLbl = nullptr;
    bool Validate() override { return true; }

protected:
    TPickBoxDlg(const QString& caption, QWidget* parent) : TSelectionDlg(caption, parent) {}
    void Build(const std::vector<QString>& labels, const std::vector<std::uint8_t>& flags,
               int firstRowTop, const QString& countText);
};

class TPickAppDlg : public TPickBoxDlg {
    Q_OBJECT
public:
    TPickAppDlg(const std::vector<std::string>& names, const std::vector<std::uint8_t>& flags,
                QWidget* parent);
};

class TPickAnApplicationDlg : public TSelectionDlg {
    Q_OBJECT
public:
    TPickAnApplicationDlg(const QString& caption, int initialChoice, bool allowAdding,
                          const std::vector<std::string>& names, int nameWidth, QWidget* parent);
    QGroupBox* Group = nullptr;
    std::vector<QRadioButton*> Radios;
    QLabel* CountLbl = nullptr;
    QLineEdit* AddEdit = nullptr;
    QLabel* AddLbl = nullptr;
    QPushButton* AddBtn = nullptr;
    bool Validate() override { return true; }
    // The name is added when it is three letters or digits, new, and the list
    // has room; false otherwise.
    bool AddName(const QString& text);
    int Choice() const; // 1-based, 0 when none
    const std::vector<std::string>& Names() const { return names_; }

private:
    void Relayout();
    std::vector<std::string> names_;
    bool allowAdding_;
    int nameWidth_;
};

class TPickAnExampleDlg : public TPickAnApplicationDlg {
    Q_OBJECT
public:
    TPickAnExampleDlg(int initialChoice, const std::vector<std::string>& names, int nameWidth,
                      QWidget* parent)
        : TPickAnApplicationDlg("Pick An Example", initialChoice, false, names, nameWidth, parent) {
    }
};

class TEntrDirFrm : public TSelectionDlg {
    Q_OBJECT
public:
    explicit TEntrDirFrm(QWidget* parent);
    QLineEdit* Edit = nullptr;
    bool Validate() override { return true; }
};

// Directory selection: a list of the current path and its subdirectories, the
// roots below. Selecting makes a directory current at once; Cancel returns to
// the directory that was current when the dialog opened.
class TChngDirDlg : public TSelectionDlg {
    Q_OBJECT
public:
    TChngDirDlg(DialogOwner& owner, QWidget* parent, std::string entryKey = "EntrDirDlgLoc");
    QLabel* PathLbl = nullptr;
    QListWidget* DirList = nullptr;
    QComboBox* DriveList = nullptr;
    QPushButton* NewDirBtn = nullptr;
    QLabel* CannotDeleteLbl = nullptr;
    bool Validate() override { return true; }

    void EnterDirectory(const QString& path);
    void DeleteSelected();
    void NewDirectory();

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refresh();
    DialogOwner& owner_;
    std::string entryKey_;
    QString start_;
};

// The dialogs as the program calls them, each placed and remembered under the
// caller's key (cascade level 1).
bool SelectInteger16(DialogOwner& owner, const std::string& key, const std::string& caption,
                     const std::string& prompt, int largeStep, std::int16_t maximum,
                     std::int16_t minimum, std::int16_t& value, const std::string& unit);
bool SelectInteger32(DialogOwner& owner, const std::string& key, const std::string& caption,
                     const std::string& prompt, int largeStep, std::int32_t maximum,
                     std::int32_t minimum, std::int32_t& value, const std::string& unit);
bool SelectDate(DialogOwner& owner, const std::string& key, const std::string& caption,
                const std::string& prompt, bool halfMonth, const TDate& latest,
                const TDate& earliest, int& year, int& month, int& day);
bool SelectDayMonth(DialogOwner& owner, const std::string& key, const std::string& caption,
                    const std::string& prompt, int& month, int& day);
bool SelectMonthYear(DialogOwner& owner, const std::string& key, const std::string& caption,
                     const std::string& prompt, bool quarter, int earliestMonth, int earliestYear,
                     int latestMonth, int latestYear, int& month, int& year);
bool SelectProbability(DialogOwner& owner, const std::string& key, const std::string& caption,
                       const std::string& prompt, std::int32_t maximum, std::int32_t minimum,
                       std::int32_t& value);
bool PickNumbers(DialogOwner& owner, const std::string& key, int firstNumber,
                 std::vector<std::uint8_t>& flags);
bool PickNames(DialogOwner& owner, const std::string& key, const std::vector<std::string>& names,
               std::vector<std::uint8_t>& flags);
int PickOne(DialogOwner& owner, const std::string& key, const std::string& caption,
            int initialChoice, bool allowAdding, std::vector<std::string>& names, int nameWidth);
int PickAnExample(DialogOwner& owner, const std::string& key, const std::vector<std::string>& names,
                  int nameWidth);
// Keys: the dialog under `key` (level 1), "Enter New Subdirectory" under
// `entryKey` (level 2).
bool SelectDirectory(DialogOwner& owner, const std::string& key, const std::string& entryKey);

class QtChoiceDialogs : public IChoiceDialogs {
public:
    explicit QtChoiceDialogs(DialogOwner& owner) : owner_(owner) {}
    bool SelectInteger16(const std::string& dialogKey, const std::string& caption,
                         const std::string& prompt, int largeStep, std::int16_t maximum,
                         std::int16_t minimum, std::int16_t& value,
                         const std::string& unit) override;
    bool SelectInteger32(const std::string& dialogKey, const std::string& caption,
                         const std::string& prompt, int largeStep, std::int32_t maximum,
                         std::int32_t minimum, std::int32_t& value,
                         const std::string& unit) override;
    bool SelectDate(const std::string& dialogKey, const std::string& caption,
                    const std::string& prompt, bool halfMonth, const TDate& latest,
                    const TDate& earliest, int& year, int& month, int& day) override;
    bool SelectDayMonth(const std::string& dialogKey, const std::string& caption,
                        const std::string& prompt, int& month, int& day) override;
    bool SelectMonthYear(const std::string& dialogKey, const std::string& caption,
                         const std::string& prompt, bool quarter, int earliestMonth,
                         int earliestYear, int latestMonth, int latestYear, int& month,
                         int& year) override;
    bool SelectProbability(const std::string& dialogKey, const std::string& caption,
                           const std::string& prompt, std::int32_t maximum, std::int32_t minimum,
                           std::int32_t& value) override;
    bool PickNumbers(const std::string& dialogKey, int firstNumber,
                     std::vector<std::uint8_t>& flags) override;
    bool PickNames(const std::string& dialogKey, const std::vector<std::string>& names,
                   std::vector<std::uint8_t>& flags) override;
    int PickOne(const std::string& dialogKey, const std::string& caption, int initialChoice,
                bool allowAdding, std::vector<std::string>& names, int nameWidth) override;

private:
    DialogOwner& owner_;
};

} // namespace tessaret::ui
