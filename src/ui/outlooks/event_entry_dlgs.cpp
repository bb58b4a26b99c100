// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/outlooks/event_entry_dlgs.h"

#include "ui/common/model_guard.h"
#include "ui/common/selection_dialogs.h"
#include "ui/common/symbols.h"
#include "ui/common/ui_common.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

namespace tessaret::ui {

namespace {

// The master box caption, used both as its text and as the text BoxWidth measures, so the box is
// always wide enough for the caption it shows.
constexpr const char* kMasterCaption = "Constraint Set Defined";
// Classic height of a check box row; BoxHeight keeps it while the font fits and grows it
// otherwise.
constexpr int kBoxHeight = 17;

// Classic tops of the category boxes.
constexpr int kOldTemperatureTops[5] = {59, 79, 99, 119, 139};
// The old 6-10-day precipitation rows keep the 20-pixel spacing of the temperature rows; the
// no-precipitation box sits 40 below the last of them (208 + 40 = 248).
constexpr int kOldPrecipitationTops[3] = {168, 188, 208};
constexpr int kOldNoPrecipitationTop = 248;
// PlaceCategories reads one top per box, so each of these arrays must have at least as many
// entries as the model gives captions of that variable.
constexpr int kEc1TemperatureTops[3] = {59, 79, 99};
constexpr int kEc3TemperatureTops[3] = {61, 81, 101};
constexpr int kEc3PrecipitationTops[3] = {134, 154, 174};

// Both captions box `i` can show, the category name and its quantile equation; `.at` throws if
// either list has no entry `i`.
std::vector<QString> Shown(const std::vector<std::string>& names,
                           const std::vector<std::string>& equations, std::size_t i) {
    return {BoxCaption(names.at(i)), BoxCaption(equations.at(i))};
}

// Category boxes at left 24 from their classic tops, wide enough for the
// captions of both displays.
void PlaceCategories(const std::vector<QCheckBox*>& boxes, const int* tops,
                     const std::vector<std::string>& names,
                     const std::vector<std::string>& equations, int classicWidth, int height,
                     double growth) {
    // The width is measured once from both captions, so a later switch of display only changes the
    // text, never the geometry.
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        boxes[b]->setGeometry(24, Grown(tops[b], growth),
                              BoxWidth(boxes[b], Shown(names, equations, b), classicWidth), height);
    }
}

// The suffix that keeps the names of the EC 3-month pages apart.
QString Suffix(bool seasons, int season) {
    // Single-outlook dialogs keep plain names such as "MasterBox"; EC 3-month pages add the season
    // number, as in "MasterBox2".
    return seasons ? QString::number(season) : QString();
}

} // namespace

// `names_` and `equations_` are captured once and used only to size the boxes; the texts shown
// come from the model's current display in Relabel. The order is fixed: build every season, lay
// them out, then set texts and check states.
TEventEntryDlg::TEventEntryDlg(TEventDialogModel& model, QWidget* parent)
    : TEntryDlg(model.Caption(), "accept settings", "cancel settings", parent), model_(model),
      names_(model.Captions(false)), equations_(model.Captions(true)) {
    // Third image button, at x 48, right of the OK and Cancel buttons that the frame places at the
    // top left.
    DsplyBtn = ImageButton(this, Glyph::Display, "toggle equation/info display", "DsplyBtn");
    DsplyBtn->move(2 * kImageButton, 0);
    // The model only switches which caption set it returns; Relabel rewrites the texts, and the
    // widths set at layout already fit both sets.
    connect(DsplyBtn, &QPushButton::clicked, this, [this] {
        RunGuarded([this] {
            model_.ToggleDisplay();
            Relabel();
        });
    });
    // EC 3-month gets one tab page per season; the other dialogs build their single season
    // directly on the dialog.
    if (model_.Dialog() == EventDialog::Ec3Month) {
        EC3PageControl = new QTabWidget(this);
        EC3PageControl->setObjectName("EC3PageControl");
        // Seasons are numbered from 1 and built in order, so season `s` lands in `Seasons[s - 1]`,
        // the index Refresh relies on.
        for (int s = 1; s <= model_.SeasonCount(); ++s) {
            auto* page = new QWidget;
            page->setObjectName(QString("TabSheet%1").arg(s));
            EC3PageControl->addTab(page, QStr(model_.PageCaption(s)));
            BuildSeason(s, page);
        }
    } else {
        BuildSeason(1, this);
    }
    // Rows spread with a larger font.
    const double growth = RowGrowth(this);
    if (EC3PageControl != nullptr) {
        LayoutSeasons(growth);
    } else {
        LayoutSingle(growth);
    }
    // Texts first, then check and enabled states, both read from the model.
    Relabel();
    Refresh();
}

// Appends one Season, so it must be called for seasons 1, 2, ... in order.
void TEventEntryDlg::BuildSeason(int season, QWidget* page) {
    const bool seasons = model_.Dialog() == EventDialog::Ec3Month;
    const QString suffix = Suffix(seasons, season);
    Season s;
    s.Page = page;
    // Created without a name and named right after, with the season suffix.
    s.PeriodLbl = TextLabel(page, "", QStr(model_.PeriodLabel(season)));
    s.PeriodLbl->setObjectName("PeriodLbl" + suffix);
    s.MasterBox = new QCheckBox(kMasterCaption, page);
    s.MasterBox->setObjectName("MasterBox" + suffix);
    // The model decides every box; Refresh then redraws all seasons from it, so the dialog keeps
    // no check state of its own.
    connect(s.MasterBox, &QCheckBox::clicked, this, [this, season](bool checked) {
        RunGuarded([&] {
            model_.ClickMaster(season, checked);
            Refresh();
        });
    });
    // Season 2's first temperature box becomes "TBox2_1"; in a single dialog suffix and underscore
    // are empty, giving "TBox1".
    const QString underscore = seasons ? "_" : "";
    // One slot per box, made here and not in a helper closure: each slot holds
    // its own copy of `this` and its box's season, number and variable.
    const auto categories = [&](std::size_t count, const char* prefix) {
        std::vector<QCheckBox*> boxes;
        for (std::size_t b = 0; b < count; ++b) {
            auto* box = new QCheckBox(page);
            // The three-argument `arg` fills %1 to %3 with strings; the second `arg` fills %4 with
            // the 1-based box number.
            box->setObjectName(QString("%1%2%3%4").arg(prefix, suffix, underscore).arg(b + 1));
            boxes.push_back(box);
        }
        return boxes;
    };
    // Box counts follow the name captions, so the equation captions, the model's box states and
    // Relabel's captions must have at least as many entries.
    s.TemperatureBoxes = categories(names_.Temperature.size(), "TBox");
    s.PrecipitationBoxes = categories(names_.Precipitation.size(), "PBox");
    for (std::size_t b = 0; b < s.TemperatureBoxes.size(); ++b) {
        // Box numbers handed to the model are 1-based.
        const int n = static_cast<int>(b) + 1;
        connect(s.TemperatureBoxes[b], &QCheckBox::clicked, this,
                [this, season, n](bool checked) { CategoryClicked(season, n, true, checked); });
    }
    for (std::size_t b = 0; b < s.PrecipitationBoxes.size(); ++b) {
        const int n = static_cast<int>(b) + 1;
        connect(s.PrecipitationBoxes[b], &QCheckBox::clicked, this,
                [this, season, n](bool checked) { CategoryClicked(season, n, false, checked); });
    }
    Seasons.push_back(s);
}

// Routes a category click to the model by variable, then redraws every season.
void TEventEntryDlg::CategoryClicked(int season, int n, bool temperature, bool checked) {
    RunGuarded([this, season, n, temperature, checked] {
        if (temperature) {
            model_.ClickTemperature(season, n, checked);
        } else {
            model_.ClickPrecipitation(season, n, checked);
        }
        Refresh();
    });
}

// Only one season exists here, built on the dialog itself.
void TEventEntryDlg::LayoutSingle(double growth) {
    Season& s = Seasons.front();
    // The old dialog has five temperature rows, precipitation rows and the no-precipitation box,
    // and a classic width of 200 instead of 120.
    const bool old = model_.Dialog() == EventDialog::Old6To10Day;
    const int boxHeight = BoxHeight(this, kBoxHeight);
    // Beside the three image buttons: x = 3 * 24 + 6 = 78.
    s.MasterBox->setGeometry(3 * kImageButton + 6, Grown(4, growth),
                             BoxWidth(s.MasterBox, {kMasterCaption}, 169), boxHeight);
    s.PeriodLbl->move(8, Grown(30, growth));
    // Created now but sized only after FitClient has fixed the width.
    TopBevel = Bevel(this, "TopBevel");
    PlaceCategories(s.TemperatureBoxes, old ? kOldTemperatureTops : kEc1TemperatureTops,
                    names_.Temperature, equations_.Temperature, old ? 200 : 120, boxHeight, growth);
    if (old) {
        Bevel1 = Bevel(this, "Bevel1");
        PlaceCategories(s.PrecipitationBoxes, kOldPrecipitationTops, names_.Precipitation,
                        equations_.Precipitation, 200, boxHeight, growth);
        // Exists only on the old dialog; Refresh takes its state from season 1.
        NoPrecipBox = new QCheckBox(this);
        NoPrecipBox->setObjectName("NoPrecipBox");
        NoPrecipBox->setGeometry(
            24, Grown(kOldNoPrecipitationTop, growth),
            BoxWidth(NoPrecipBox,
                     {BoxCaption(names_.NoPrecipitation), BoxCaption(equations_.NoPrecipitation)},
                     120),
            boxHeight);
        connect(NoPrecipBox, &QCheckBox::clicked, this, [this](bool checked) {
            RunGuarded([&] {
                model_.ClickNoPrecipitation(checked);
                Refresh();
            });
        });
    }
    // The bevels span the width, which the other widgets decide.
    FitClient(0, 0, 8);
    // The 2-pixel line height is not grown; only its classic top of 51 is.
    TopBevel->setGeometry(0, Grown(51, growth), width(), 2);
    if (Bevel1 != nullptr) {
        Bevel1->setGeometry(0, Grown(160, growth), width(), 2);
    }
}

// Every page is given the size of the largest one, so the tab widget does not change size between
// seasons.
void TEventEntryDlg::LayoutSeasons(double growth) {
    int pageWidth = 0;
    int pageHeight = 0;
    for (std::size_t i = 0; i < Seasons.size(); ++i) {
        Season& s = Seasons[i];
        const int boxHeight = BoxHeight(this, kBoxHeight);
        s.PeriodLbl->move(8, Grown(4, growth));
        s.MasterBox->setGeometry(24, Grown(26, growth),
                                 BoxWidth(s.MasterBox, {kMasterCaption}, 169), boxHeight);
        PlaceCategories(s.TemperatureBoxes, kEc3TemperatureTops, names_.Temperature,
                        equations_.Temperature, 120, boxHeight, growth);
        PlaceCategories(s.PrecipitationBoxes, kEc3PrecipitationTops, names_.Precipitation,
                        equations_.Precipitation, 120, boxHeight, growth);
        // A line between the temperature and the precipitation categories.
        s.SeasonBevel = Bevel(s.Page, "");
        s.SeasonBevel->setObjectName(QString("SeasonBevel%1").arg(i + 1));
        s.SeasonBevel->move(0, Grown(124, growth));
        // The filter keeps the page's line as wide as the page, whose width only the tab widget
        // sets.
        s.Page->installEventFilter(this);
        for (const QWidget* w : s.Page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // `right()` is the last pixel, so `+ 1` gives the edge; a box at x 24, 120 wide has
            // right() 143 and asks for 152.
            pageWidth = std::max(pageWidth, w->geometry().right() + 1 + 8);
            pageHeight = std::max(pageHeight, w->geometry().bottom() + 1 + 8);
        }
    }
    for (Season& s : Seasons) {
        // Applied only after all pages were measured, so every page gets the maximum.
        s.Page->setMinimumSize(pageWidth, pageHeight);
    }
    // Below the image buttons: 24 + 4 = 28.
    EC3PageControl->move(0, kImageButton + 4);
    // Every page caption shows without scroll arrows.
    QSize size = EC3PageControl->sizeHint().expandedTo(EC3PageControl->minimumSizeHint());
    // The widget's own hint can be narrower than its tab bar.
    size.setWidth(std::max(size.width(), EC3PageControl->tabBar()->sizeHint().width() + 4));
    EC3PageControl->resize(size);
    // No margin: the tab widget itself reaches the edges.
    FitClient(0, 0, 0);
}

// Only watches; it always returns the base result, so no event is consumed here.
bool TEventEntryDlg::eventFilter(QObject* watched, QEvent* event) {
    // The line between the categories spans its page, whose width the tab
    // widget decides.
    if (event->type() == QEvent::Resize) {
        for (Season& s : Seasons) {
            if (s.Page == watched && s.SeasonBevel != nullptr) {
                s.SeasonBevel->resize(s.Page->width(), 2);
            }
        }
    }
    return TEntryDlg::eventFilter(watched, event);
}

// `Captions()` with no argument gives the captions of the model's current display; widths are left
// as laid out.
void TEventEntryDlg::Relabel() {
    const EventCaptions captions = model_.Captions();
    for (Season& s : Seasons) {
        for (std::size_t b = 0; b < s.TemperatureBoxes.size(); ++b) {
            s.TemperatureBoxes[b]->setText(BoxCaption(captions.Temperature.at(b)));
        }
        for (std::size_t b = 0; b < s.PrecipitationBoxes.size(); ++b) {
            s.PrecipitationBoxes[b]->setText(BoxCaption(captions.Precipitation.at(b)));
        }
    }
    if (NoPrecipBox != nullptr) {
        NoPrecipBox->setText(BoxCaption(captions.NoPrecipitation));
    }
}

// Writes every check state even where a variable is disabled, so disabled boxes still show the
// model's values.
void TEventEntryDlg::Refresh() {
    for (int season = 1; season <= static_cast<int>(Seasons.size()); ++season) {
        Season& s = Seasons[static_cast<std::size_t>(season - 1)];
        const EventBoxes& boxes = model_.Boxes(season);
        s.MasterBox->setChecked(boxes.Master);
        const bool temperature = model_.TemperatureEnabled(season);
        for (std::size_t b = 0; b < s.TemperatureBoxes.size(); ++b) {
            s.TemperatureBoxes[b]->setChecked(boxes.Temperature.at(b));
            s.TemperatureBoxes[b]->setEnabled(temperature);
        }
        const bool precipitation = model_.PrecipitationEnabled(season);
        for (std::size_t b = 0; b < s.PrecipitationBoxes.size(); ++b) {
            s.PrecipitationBoxes[b]->setChecked(boxes.Precipitation.at(b));
            s.PrecipitationBoxes[b]->setEnabled(precipitation);
        }
    }
    if (NoPrecipBox != nullptr) {
        // The no-precipitation box belongs to the single outlook, season 1.
        NoPrecipBox->setChecked(model_.Boxes(1).NoPrecipitation);
        NoPrecipBox->setEnabled(model_.NoPrecipitationEnabled());
    }
}

} // namespace tessaret::ui
