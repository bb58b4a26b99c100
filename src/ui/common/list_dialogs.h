// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list selection dialogs: numbers or names ticked in columns of check
// boxes, and one name (an area, an example) chosen among radio buttons,
// optionally with a new name added.
#include "ui/common/selection_dialog.h"

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QRadioButton;

namespace tessaret::ui {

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

// Each placed and remembered under the caller's key (cascade level 1).
bool PickNumbers(DialogOwner& owner, const std::string& key, int firstNumber,
                 std::vector<std::uint8_t>& flags);
bool PickNames(DialogOwner& owner, const std::string& key, const std::vector<std::string>& names,
               std::vector<std::uint8_t>& flags);
int PickOne(DialogOwner& owner, const std::string& key, const std::string& caption,
            int initialChoice, bool allowAdding, std::vector<std::string>& names, int nameWidth);
int PickAnExample(DialogOwner& owner, const std::string& key, const std::vector<std::string>& names,
                  int nameWidth);

} // namespace tessaret::ui
