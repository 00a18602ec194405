// SPDX-License-Identifier: MIT
#include "widgets/dialog_builder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcutEvent>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <QTreeWidget>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "widgets/field_filter.h"
#include "widgets/look.h"
#include "widgets/picture.h"
#include "widgets/qt_text.h"

namespace {

// Rounded a · b / c, as the old MulDiv.
int mul_div(int a, int b, int c) {
  // The product is taken in 64 bits so that it cannot overflow, and half of c is added away from
  // zero before the division cuts off: 50 · 7 / 4 gives (350 + 2) / 4 = 88, and -50 gives -88. c
  // must be positive.
  const long long product = static_cast<long long>(a) * b;
  return static_cast<int>(product >= 0 ? (product + c / 2) / c : (product - c / 2) / c);
}

// List rows with tab-separated columns that line up on stops every 8
// average characters. The texts between tab runs take the columns in order,
// a row's last text the last column; each column starts at the first stop
// past the widest text of the column before it. The tab counts of such
// tables were set for the widths of one face: counted out in another face
// they land a stop early or late.
class Tab_Stop_Delegate : public QStyledItemDelegate {
 public:
  // The distance is in pixels: make_control passes eight base widths, which is 56 for a base width
  // of 7.
  Tab_Stop_Delegate(qreal tab_distance, QObject* parent) : QStyledItemDelegate(parent), tab_distance_(tab_distance) {}

  // Both paint and tab_segments get their places here. The columns must be up to date first, since
  // they depend on all rows and not just on this one.
  std::vector<Tab_Segment> segments(const QString& row, const QAbstractItemModel& model, const QFont& font) const {
    update_columns(model, font);
    return place_segments(row, columns_, QFontMetricsF(font));
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    // The style draws the row's background, selection and focus without a text; the texts follow
    // at their own columns.
    item.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : nullptr;
    if (style) style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    painter->save();
    painter->setFont(item.font);
    painter->setPen(item.palette.color(QPalette::Normal, (item.state & QStyle::State_Selected)
                                                             ? QPalette::HighlightedText
                                                             : QPalette::Text));
    const QRectF area = QRectF(option.rect.adjusted(Tab_Text_Margin, 0, -Tab_Text_Margin, 0));
    if (index.model())
      for (const Tab_Segment& segment : segments(text, *index.model(), item.font))
        painter->drawText(area.adjusted(segment.x, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          segment.text);
    painter->restore();
  }

 private:
  static std::vector<Tab_Segment> place_segments(const QString& row, const std::vector<qreal>& columns,
                                                 const QFontMetricsF& metrics) {
    // Empty parts are dropped, so a run of tabs separates like a single one: "a\t\tb" gives two
    // texts.
    const QStringList texts = row.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
    std::vector<Tab_Segment> placed;
    for (qsizetype i = 0; i < texts.size(); ++i) {
      // With three columns a row of two texts takes columns 0 and 2, and a row with a single text
      // stands in column 2.
      const std::size_t column = i + 1 == texts.size() ? columns.size() - 1
                                                       : std::min(static_cast<std::size_t>(i), columns.size() - 1);
      placed.push_back({columns.empty() ? 0 : columns[column], texts[i], metrics.horizontalAdvance(texts[i])});
    }
    return placed;
  }

  void update_columns(const QAbstractItemModel& model, const QFont& font) const {
    // Painting asks once for each row and measuring reads them all, so the columns are kept until
    // the row count or the font changes. rows_ starts at -1, which makes the first call measure
    // even an empty list.
    if (model.rowCount() == rows_ && font == font_) return;
    rows_ = model.rowCount();
    font_ = font;
    const QFontMetricsF metrics(font);
    std::vector<QStringList> rows;
    // Starting at 1 gives columns_ an entry even when there are no rows.
    std::size_t count = 1;
    for (int r = 0; r < rows_; ++r) {
      rows.push_back(model.index(r, 0).data().toString().split(QLatin1Char('\t'), Qt::SkipEmptyParts));
      count = std::max<std::size_t>(count, static_cast<std::size_t>(rows.back().size()));
    }
    columns_.assign(count, 0);
    // Columns are set from left to right because each one needs the finished start of the column
    // before it. Texts of the last column push nothing.
    for (std::size_t column = 1; column < count; ++column) {
      qreal end = columns_[column - 1];
      for (const QStringList& texts : rows)
        for (qsizetype i = 0; i < texts.size(); ++i) {
          // This is the rule by which place_segments assigns texts to columns; the two must stay
          // alike, or texts would be measured for one column and drawn in another.
          const std::size_t at = i + 1 == texts.size() ? count - 1 : static_cast<std::size_t>(i);
          if (at == column - 1) end = std::max(end, columns_[column - 1] + metrics.horizontalAdvance(texts[i]));
        }
      // The next column starts strictly past the text: with stops every 56, a text ending at 50
      // puts it at 56, and one ending at exactly 56 puts it at 112.
      columns_[column] = (std::floor(end / tab_distance_) + 1) * tab_distance_;
    }
  }

  qreal tab_distance_;
  mutable int rows_ = -1;
  mutable QFont font_;
  mutable std::vector<qreal> columns_;
};

// A list of numbers: right-aligned, so that their digits stand in columns.
class Right_Aligned_Delegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    // The base fills in the alignment from the model, so it must run before the alignment is
    // replaced.
    QStyledItemDelegate::initStyleOption(option, index);
    option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
  }
};

Qt::Alignment label_alignment(unsigned style) {
  // Centred is tested first and so wins over Right_Aligned; edit fields get the same result in
  // make_control by setting it last.
  if (style & Centred) return Qt::AlignHCenter | Qt::AlignTop;
  if (style & Right_Aligned) return Qt::AlignRight | Qt::AlignTop;
  return Qt::AlignLeft | Qt::AlignTop;
}

bool takes_tab(const Control_Template& c) {
  switch (c.kind) {
    case Control_Kind::edit:
    case Control_Kind::push_button:
    case Control_Kind::check_box:
    case Control_Kind::list_box:
    case Control_Kind::table:
    // These kinds take Tab unless they are read-only, and Tab_Stop gives it back to a read-only
    // one. The kinds under default take it only with Tab_Stop.
    case Control_Kind::bitmap_button: return !(c.style & Read_Only) || (c.style & Tab_Stop);
    default: return (c.style & Tab_Stop) != 0;
  }
}

// The dialog is the parent of each control and deletes it. Place, focus policy and names are set
// afterwards by build_dialog_controls.
QWidget* make_control(QWidget& dialog, const Control_Template& c, const Dialog_Units& units) {
  const QString text = qtext(c.text);
  switch (c.kind) {
    case Control_Kind::label: {
      auto* label = new QLabel(label_text(c.text), &dialog);
      // Plain text keeps characters such as "<" in a template from being read as markup.
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(label_alignment(c.style));
      label->setWordWrap(true);
      if (c.style & Border) label->setFrameStyle(QFrame::Box | QFrame::Plain);
      return label;
    }
    case Control_Kind::edit: {
      if (c.style & Multi_Line) {
        auto* box = new QPlainTextEdit(label_text(c.text), &dialog);
        if (!(c.style & Border)) box->setFrameShape(QFrame::NoFrame);
        box->setVerticalScrollBarPolicy((c.style & Vscroll) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // Tab leaves the box for the next control instead of being typed into the text.
        box->setTabChangesFocus(true);
        if (c.style & Read_Only) {
          box->setReadOnly(true);
          box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        }
        return box;
      }
      auto* edit = new QLineEdit(text, &dialog);
      keep_out_control_characters(*edit);
      edit->setFrame((c.style & Border) != 0);
      limit_characters(*edit, c.max_length);
      if (c.style & Right_Aligned) edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (c.style & Centred) edit->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
      if (c.style & Read_Only) edit->setReadOnly(true);
      if (!(c.style & Border)) edit->setTextMargins(0, 0, 0, 0);
      return edit;
    }
    case Control_Kind::push_button: {
      auto* button = new QPushButton(text, &dialog);
      // Template_Dialog reads this flag on Enter: a focused button without it is passed over in
      // favour of the default button.
      button->setAutoDefault(!(c.style & No_Auto_Default));
      if (c.style & Default_Button) button->setDefault(true);
      return button;
    }
    case Control_Kind::radio_button: return new QRadioButton(text, &dialog);
    case Control_Kind::check_box: return new QCheckBox(text, &dialog);
    case Control_Kind::group_box: return new QGroupBox(text, &dialog);
    case Control_Kind::list_box: {
      auto* list = new QListWidget(&dialog);
      list->setSelectionMode(QAbstractItemView::SingleSelection);
      list->setVerticalScrollBarPolicy((c.style & Vscroll) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
      list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      if (!(c.style & Border)) list->setFrameShape(QFrame::NoFrame);
      // A view does not own its delegate, so the list is made its parent. Tab_Stops wins when
      // Right_Aligned is set too.
      if (c.style & Tab_Stops) list->setItemDelegate(new Tab_Stop_Delegate(8.0 * units.base_width, list));
      else if (c.style & Right_Aligned) list->setItemDelegate(new Right_Aligned_Delegate(list));
      list->setUniformItemSizes(true);
      return list;
    }
    case Control_Kind::table: {
      auto* table = new QTreeWidget(&dialog);
      table->setHeaderLabels(text.split(QLatin1Char('\t')));
      table->setRootIsDecorated(false);
      table->setUniformRowHeights(true);
      table->setSelectionMode(QAbstractItemView::SingleSelection);
      table->setAllColumnsShowFocus(true);
      // The focus marks the whole row, so Space ticks the row's box in the
      // first column wherever the row was clicked.
      QObject::connect(table->selectionModel(), &QItemSelectionModel::currentChanged, table,
                       [table](const QModelIndex& current) {
                         // Setting the index fires this signal again; the second call finds column
                         // 0 and ends there. NoUpdate leaves the selection as the click made it.
                         if (current.isValid() && current.column() != 0)
                           table->selectionModel()->setCurrentIndex(current.siblingAtColumn(0),
                                                                    QItemSelectionModel::NoUpdate);
                       });
      table->setVerticalScrollBarPolicy((c.style & Vscroll) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
      if (!(c.style & Border)) table->setFrameShape(QFrame::NoFrame);
      return table;
    }
    case Control_Kind::bitmap_button: return new Picture_Button(c.id + 1000, &dialog);
    case Control_Kind::icon: {
      auto* label = new QLabel(&dialog);
      const QIcon icon = program_icon(text);
      if (!icon.isNull()) label->setPixmap(icon.pixmap(32, 32));
      return label;
    }
  }
  // A kind that no case handles still gets a plain widget, so the caller need not test for null.
  return new QWidget(&dialog);
}

// A button's mnemonic clicks it at once, where Qt would animate the click
// and finish it a tenth of a second later: a key that follows (Enter) must
// find the button already chosen. A label's mnemonic does so for its buddy.
class Immediate_Mnemonic : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // An ambiguous shortcut, a letter shared by several widgets, is left to Qt's own handling.
    if (event->type() != QEvent::Shortcut || static_cast<QShortcutEvent*>(event)->isAmbiguous()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // A label without a buddy gives null here, and a buddy that is no button fails the cast below;
    // both are left to Qt, which moves the focus.
    if (auto* label = qobject_cast<QLabel*>(widget)) widget = label->buddy();
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (!button || !button->isEnabled()) return false;
    // The focus moves before the click, so a handler sees this button focused and may still move
    // the focus elsewhere.
    if (button->focusPolicy() != Qt::NoFocus) button->setFocus(Qt::ShortcutFocusReason);
    button->click();
    return true;
  }
};

// A label one line high does not wrap: when its text is wider than its
// box, the box grows (to the right, both ways when centred, to the left when
// right-aligned) as far as the dialog allows.
void fit_one_line_label(QLabel& label, int dialog_width) {
  const QFontMetrics metrics(label.font());
  // A box at least two lines high, or a text with its own line breaks, keeps its wrapping and its
  // size.
  if (label.height() >= 2 * metrics.lineSpacing() || label.text().contains(QLatin1Char('\n'))) return;
  label.setWordWrap(false);
  QString shown = label.text();
  // The "&" only marks the mnemonic and is not drawn once the label has its buddy, so it must not
  // count towards the width.
  if (label.buddy() || shown.contains(QLatin1Char('&'))) shown.remove(QLatin1Char('&'));
  // A text 47 wide in a box of 40 needs 7 more. A centred box then grows by 4 on either side, to
  // 48, the halves being rounded up.
  const int needed = metrics.horizontalAdvance(shown) - label.width();
  if (needed <= 0) return;
  QRect box = label.geometry();
  if (label.alignment() & Qt::AlignRight) box.setLeft(std::max(0, box.left() - needed));
  else if (label.alignment() & Qt::AlignHCenter) box.adjust(-(needed + 1) / 2, 0, needed / 2 + 1, 0);
  else box.setRight(std::min(dialog_width - 1, box.right() + needed));
  // Cuts the box at the dialog's sides, which the centred case has not yet done. A QRect's bottom
  // is its last row, so the + 1 keeps the full height.
  label.setGeometry(box.intersected(QRect(0, 0, dialog_width, box.bottom() + 1)));
}

}  // namespace

std::vector<Tab_Segment> tab_segments(const QListWidget& list, int row) {
  // The cast fails for a list built without Tab_Stops, which gives no segments, as does a row that
  // does not exist.
  const auto* delegate = dynamic_cast<const Tab_Stop_Delegate*>(list.itemDelegate());
  const QListWidgetItem* item = list.item(row);
  if (!delegate || !item || !list.model()) return {};
  return delegate->segments(item->text(), *list.model(), list.font());
}

void fit_list_to_whole_rows(QListWidget& list) {
  if (list.count() == 0) return;
  // The height comes from the first row, so the list must be filled before this call; an empty one
  // keeps its size.
  const int row = list.sizeHintForRow(0);
  if (row <= 0) return;
  const int frame = list.frameWidth();
  // A list 100 high with a frame of 1 and rows of 16 holds 98 / 16 = 6 rows and becomes 6 · 16 + 2
  // = 98 high. At least one row is kept.
  const int rows = std::max(1, (list.height() - 2 * frame) / row);
  list.resize(list.width(), rows * row + 2 * frame);
}

int Dialog_Units::x(int units) const { return mul_div(units, base_width, 4); }
int Dialog_Units::y(int units) const { return mul_div(units, base_height, 8); }
// Places and sizes are rounded separately, so a right edge can differ by a pixel from the same
// edge converted at once: for a base width of 6, x(1) + x(1) is 4 but x(2) is 3.
QRect Dialog_Units::rect(int left, int top, int width, int height) const {
  return {x(left), y(top), x(width), y(height)};
}

Dialog_Units dialog_units(const QFont& font) {
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // The average width of the 52 letters, rounded: 364 pixels give (14 + 1) / 2 = 7, and 390 give
  // (15 + 1) / 2 = 8.
  return {(letters / 26 + 1) / 2, metrics.height()};
}

QFont dialog_font(const Dialog_Template& dialog) {
  // Without a font of its own a dialog takes the desktop's face at 8 points,
  // the size the layouts were drawn for.
  QFont font = QGuiApplication::font();
  font.setPointSize(8);
  if (!dialog.font_family.empty()) {
    font.setFamily(qtext(dialog.font_family));
    // A size counts only together with a family; without a positive one the 8 points stay.
    if (dialog.font_points > 0) font.setPointSize(dialog.font_points);
  }
  return font;
}

std::vector<Built_Control> build_dialog_controls(QWidget& dialog, const Dialog_Template& t) {
  const QFont font = dialog_font(t);
  // The font comes first: the controls inherit it, and the units for their places are measured
  // from it.
  dialog.setFont(font);
  const Dialog_Units units = dialog_units(font);
  dialog.setWindowTitle(qtext(t.caption));
  dialog.setFixedSize(units.x(t.width), units.y(t.height));

  std::vector<Built_Control> built;
  built.reserve(t.controls.size());
  QButtonGroup* radio_group = nullptr;
  for (const Control_Template& c : t.controls) {
    // Any control with Group ends the current radio group, whatever its kind; the next radio
    // button then starts a new one.
    if (c.style & Group) radio_group = nullptr;
    QWidget* widget = make_control(dialog, c, units);
    QRect place = units.rect(c.x, c.y, c.width, c.height);
    // An icon takes its own size, as the old dialogs drew them.
    if (c.kind == Control_Kind::icon && place.isEmpty()) place.setSize({32, 32});
    widget->setGeometry(place);
    widget->setObjectName(QStringLiteral("control_%1").arg(c.id));
    widget->setProperty("control_id", c.id);
    // Controls left out of the Tab order can still take the focus by a click, except labels, icons
    // and group boxes.
    widget->setFocusPolicy(
        takes_tab(c) ? Qt::StrongFocus
        : (c.kind == Control_Kind::label || c.kind == Control_Kind::icon || c.kind == Control_Kind::group_box)
            ? Qt::NoFocus
            : Qt::ClickFocus);
    if (c.style & Disabled) widget->setEnabled(false);
    if (!c.name.empty()) widget->setAccessibleName(qtext(c.name));
    // A display field is grey like a disabled one, but stays enabled so that
    // its text can be selected and copied.
    if (c.kind == Control_Kind::edit && (c.style & Read_Only)) {
      // Only Base is set, so the other colours are still inherited from the dialog.
      QPalette face;
      face.setColor(QPalette::Base, look_palette(t.look).color(QPalette::Window));
      widget->setPalette(face);
    }
    // A disabled field still shows a value (a table's density): its text
    // stays as dark as an enabled one's, on the grey face.
    if (c.kind == Control_Kind::edit && (c.style & Disabled)) {
      QPalette value = look_palette(t.look);
      value.setColor(QPalette::Disabled, QPalette::Text, value.color(QPalette::Active, QPalette::Text));
      widget->setPalette(value);
    }
    if (c.kind == Control_Kind::radio_button) {
      if (!radio_group) {
        // Without groups of their own Qt would treat the radio buttons of one parent as a single
        // set, and a choice in one group would clear another.
        radio_group = new QButtonGroup(&dialog);
        radio_group->setExclusive(true);
      }
      radio_group->addButton(static_cast<QRadioButton*>(widget), c.id);
    }
    // A group box may come after the controls it surrounds; at the bottom of the stack it does not
    // cover them or take their clicks.
    if (c.kind == Control_Kind::group_box) widget->lower();
    // The fitting starts from the label's geometry and the dialog's width, so both must be set by
    // now.
    if (c.kind == Control_Kind::label) fit_one_line_label(static_cast<QLabel&>(*widget), dialog.width());
    // The list keeps the template's order, on which the pairing of labels with the controls after
    // them rests.
    built.push_back({c.id, c.kind, widget});
  }
  // A label's mnemonic moves the focus to the control after it, which is
  // named after the label's words (a button has its own).
  for (std::size_t i = 0; i + 1 < built.size(); ++i) {
    if (built[i].kind != Control_Kind::label) continue;
    auto* label = static_cast<QLabel*>(built[i].widget);
    if (!label->text().contains(QLatin1Char('&'))) continue;
    label->setTextFormat(Qt::PlainText);
    // Qt reads "&" in a label as a mnemonic only once it has a buddy; a label without "&" is
    // skipped above and stays unpaired.
    label->setBuddy(built[i + 1].widget);
    // A name given in the template has been set already and is kept; the label's words only fill
    // an empty one.
    if (!qobject_cast<QAbstractButton*>(built[i + 1].widget) && built[i + 1].widget->accessibleName().isEmpty())
      built[i + 1].widget->setAccessibleName(field_name(label->text()));
  }
  // One filter serves all buttons and labels; as a child of the dialog it lives as long as they
  // do.
  auto* mnemonics = new Immediate_Mnemonic(&dialog);
  for (const Built_Control& c : built)
    if (qobject_cast<QAbstractButton*>(c.widget) || qobject_cast<QLabel*>(c.widget))
      c.widget->installEventFilter(mnemonics);
  return built;
}

QPoint dialog_position(const Dialog_Template& t, const Dialog_Units& units, const QWidget* parent) {
  const QPoint offset(units.x(t.x), units.y(t.y));
  // The origin is the inside of the parent, below its title bar; without a parent it is the corner
  // of the screen's free area, clear of panels.
  if (parent) return parent->mapToGlobal(QPoint(0, 0)) + offset;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->availableGeometry().topLeft() + offset;
  return offset;
}
