// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own symbols and button images, drawn with QPainter so that
// they stay sharp at every scale.
#include "foundation/interaction.h"

#include <QIcon>
#include <QPixmap>

class QPushButton;
class QWidget;

namespace tessaret::ui {

// A message-box symbol: the large variant is 48 x 64, the small one 32 x 32.
QPixmap SymbolPixmap(Symbol kind, bool small);

enum class Glyph { Yes, OK, No, Cancel, Add, NewFolder, Display, Reset, Help };
QIcon GlyphIcon(Glyph glyph);

// A 24 x 24 button showing a glyph, with its hint as tool tip.
QPushButton* ImageButton(QWidget* parent, Glyph glyph, const QString& hint, const char* name);

// The program's icon: four weighted tiles.
QIcon ApplicationIcon();

} // namespace tessaret::ui
