// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the outlook entry dialogs share: the dialog frame with its image
// buttons, warning labels, captions of check boxes and radio buttons, and the
// growth of the classic pixel layout with a larger font.
#include <QDialog>
#include <QString>
#include <string>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

namespace tessaret::ui {

// The image buttons at the top of the dialogs are this many pixels square.
inline constexpr int kImageButton = 24;

// A check box or radio button caption as the user reads it: "&<" shows as
// less-or-equal, "&&" as one ampersand, and no accelerator is made of it.
QString BoxCaption(const std::string& text);

// The classic layouts place rows 20 pixels apart for a font 16 pixels high; a
// larger font spreads them by this factor (never below 1).
double RowGrowth(const QWidget* widget);
int Grown(int classic, double growth);
// The height of a check box or radio button row: the classic height while
// the font fits in it.
int BoxHeight(const QWidget* widget, int classic);

// A label in the warning colours, hidden until needed.
QLabel* WarningLabel(QWidget* parent, const char* name, const QString& text);
// A plain label sized to its text.
QLabel* TextLabel(QWidget* parent, const char* name, const QString& text);
// A sunken horizontal line.
QFrame* Bevel(QWidget* parent, const char* name);
// The width a check box needs for the widest of `captions`, at least `classic`.
int BoxWidth(QCheckBox* box, const std::vector<QString>& captions, int classic);

// The frame of every entry dialog: fixed size, OK and Cancel image buttons at
// the top left.
class TEntryDlg : public QDialog {
    Q_OBJECT
public:
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    TEntryDlg(const std::string& caption, const QString& okHint, const QString& cancelHint,
              QWidget* parent);
    // Right edge of the image buttons.
    int ButtonsRight() const;
    // Fixes the client size: the right and bottom edges of every child plus
    // `margin`, and never less than the classic size.
    void FitClient(int classicWidth, int classicHeight, int margin = 8);
};

} // namespace tessaret::ui
