// SPDX-License-Identifier: MIT
#include "widgets/dialog_builder.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <QTreeWidget>
#include <QWidget>

#include "widgets/look.h"
#include "widgets/picture.h"

namespace {

// Rounded a · b / c, as the old MulDiv.
int mul_div(int a, int b, int c) {
  const long long product = static_cast<long long>(a) * b;
  return static_cast<int>(product >= 0 ? (product + c / 2) / c : (product - c / 2) / c);
}

QString qtext(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// List rows with tab-separated columns at stops every 8 average characters.
class Tab_Stop_Delegate : public QStyledItemDelegate {
 public:
  Tab_Stop_Delegate(qreal tab_distance, QObject* parent) : QStyledItemDelegate(parent), tab_distance_(tab_distance) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    item.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : nullptr;
    if (style) style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    painter->save();
    painter->setFont(item.font);
    painter->setPen(item.palette.color(QPalette::Normal, (item.state & QStyle::State_Selected)
                                                              ? QPalette::HighlightedText
                                                              : QPalette::Text));
    QTextOption text_option(Qt::AlignLeft | Qt::AlignVCenter);
    text_option.setTabStopDistance(tab_distance_);
    text_option.setWrapMode(QTextOption::NoWrap);
    painter->drawText(QRectF(option.rect.adjusted(2, 0, -2, 0)), text, text_option);
    painter->restore();
  }

 private:
  qreal tab_distance_;
};

Qt::Alignment label_alignment(unsigned style) {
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
    case Control_Kind::bitmap_button: return !(c.style & Read_Only) || (c.style & Tab_Stop);
    default: return (c.style & Tab_Stop) != 0;
  }
}

QWidget* make_control(QWidget& dialog, const Control_Template& c, const Dialog_Units& units) {
  const QString text = qtext(c.text);
  switch (c.kind) {
    case Control_Kind::label: {
      auto* label = new QLabel(label_text(c.text), &dialog);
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
        box->setTabChangesFocus(true);
        if (c.style & Read_Only) {
          box->setReadOnly(true);
          box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        }
        return box;
      }
      auto* edit = new QLineEdit(text, &dialog);
      edit->setFrame((c.style & Border) != 0);
      if (c.max_length > 0) edit->setMaxLength(c.max_length);
      if (c.style & Right_Aligned) edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (c.style & Centred) edit->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
      if (c.style & Read_Only) edit->setReadOnly(true);
      if (!(c.style & Border)) edit->setTextMargins(0, 0, 0, 0);
      return edit;
    }
    case Control_Kind::push_button: {
      auto* button = new QPushButton(text, &dialog);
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
      if (c.style & Tab_Stops) list->setItemDelegate(new Tab_Stop_Delegate(8.0 * units.base_width, list));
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
  return new QWidget(&dialog);
}

}  // namespace

int Dialog_Units::x(int units) const { return mul_div(units, base_width, 4); }
int Dialog_Units::y(int units) const { return mul_div(units, base_height, 8); }
QRect Dialog_Units::rect(int left, int top, int width, int height) const {
  return {x(left), y(top), x(width), y(height)};
}

Dialog_Units dialog_units(const QFont& font) {
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return {(letters / 26 + 1) / 2, metrics.height()};
}

QFont dialog_font(const Dialog_Template& dialog) {
  // Without a font of its own a dialog takes the desktop's face at 8 points,
  // the size the layouts were drawn for.
  QFont font = QGuiApplication::font();
  font.setPointSize(8);
  if (!dialog.font_family.empty()) {
    font.setFamily(qtext(dialog.font_family));
    if (dialog.font_points > 0) font.setPointSize(dialog.font_points);
  }
  return font;
}

QString label_text(std::string_view text) {
  QString result = qtext(text);
  result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return result;
}

std::vector<Built_Control> build_dialog_controls(QWidget& dialog, const Dialog_Template& t) {
  const QFont font = dialog_font(t);
  dialog.setFont(font);
  const Dialog_Units units = dialog_units(font);
  dialog.setWindowTitle(qtext(t.caption));
  dialog.setFixedSize(units.x(t.width), units.y(t.height));

  std::vector<Built_Control> built;
  built.reserve(t.controls.size());
  QButtonGroup* radio_group = nullptr;
  for (const Control_Template& c : t.controls) {
    if (c.style & Group) radio_group = nullptr;
    QWidget* widget = make_control(dialog, c, units);
    QRect place = units.rect(c.x, c.y, c.width, c.height);
    // An icon takes its own size, as the old dialogs drew them.
    if (c.kind == Control_Kind::icon && place.isEmpty()) place.setSize({32, 32});
    widget->setGeometry(place);
    widget->setObjectName(QStringLiteral("control_%1").arg(c.id));
    widget->setProperty("control_id", c.id);
    widget->setFocusPolicy(takes_tab(c) ? Qt::StrongFocus : (c.kind == Control_Kind::label || c.kind == Control_Kind::icon || c.kind == Control_Kind::group_box) ? Qt::NoFocus : Qt::ClickFocus);
    if (c.style & Disabled) widget->setEnabled(false);
    // A display field is grey like a disabled one, but stays enabled so that
    // its text can be selected and copied.
    if (c.kind == Control_Kind::edit && (c.style & Read_Only)) {
      QPalette face;
      face.setColor(QPalette::Base, look_palette(t.look).color(QPalette::Window));
      widget->setPalette(face);
    }
    if (c.kind == Control_Kind::radio_button) {
      if (!radio_group) {
        radio_group = new QButtonGroup(&dialog);
        radio_group->setExclusive(true);
      }
      radio_group->addButton(static_cast<QRadioButton*>(widget), c.id);
    }
    if (c.kind == Control_Kind::group_box) widget->lower();
    built.push_back({c.id, c.kind, widget});
  }
  // A label's mnemonic moves the focus to the control after it.
  for (std::size_t i = 0; i + 1 < built.size(); ++i) {
    if (built[i].kind != Control_Kind::label) continue;
    auto* label = static_cast<QLabel*>(built[i].widget);
    if (!label->text().contains(QLatin1Char('&'))) continue;
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(built[i + 1].widget);
  }
  return built;
}

QPoint dialog_position(const Dialog_Template& t, const Dialog_Units& units, const QWidget* parent) {
  const QPoint offset(units.x(t.x), units.y(t.y));
  if (parent) return parent->mapToGlobal(QPoint(0, 0)) + offset;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->availableGeometry().topLeft() + offset;
  return offset;
}
