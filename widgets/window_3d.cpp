// SPDX-License-Identifier: MIT
#include "widgets/window_3d.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QPainter>

#include <QProxyStyle>
#include <QStyleOptionTitleBar>

#include "widgets/look.h"
#include "widgets/picture.h"

namespace {

// The 3-D style without the close box in the title bar: these windows have
// no Close command.
class No_Close_Style : public QProxyStyle {
 public:
  No_Close_Style() : QProxyStyle(QStringLiteral("Fusion")) {}

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    if (control == CC_TitleBar)
      if (const auto* title = qstyleoption_cast<const QStyleOptionTitleBar*>(option)) {
        QStyleOptionTitleBar copy(*title);
        copy.subControls &= ~SC_TitleBarCloseButton;
        QProxyStyle::drawComplexControl(control, &copy, painter, widget);
        return;
      }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
  }

  SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option, const QPoint& point,
                                   const QWidget* widget) const override {
    const SubControl hit = QProxyStyle::hitTestComplexControl(control, option, point, widget);
    return control == CC_TitleBar && hit == SC_TitleBarCloseButton ? SC_TitleBarLabel : hit;
  }
};

QStyle* no_close_style() {
  static QStyle* style = [] {
    QStyle* s = new No_Close_Style;
    s->setParent(qApp);
    return s;
  }();
  return style;
}

}  // namespace

void Client_Area::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (!paint) return;
  QPainter painter(this);
  paint(painter);
}

Window_3D::Window_3D(const QString& caption, const QString& icon_name) : client_(new Client_Area) {
  setWindowTitle(caption);
  setWindowIcon(program_icon(icon_name));
  setWindowFlags(Flags);
  if (QMenu* menu = systemMenu())
    for (QAction* action : menu->actions())
      if (action->shortcut() == QKeySequence(QKeySequence::Close)) action->setVisible(false);
  setStyle(no_close_style());
  client_->setPalette(three_d_palette());
  client_->setAutoFillBackground(true);
  setWidget(client_);
}

QWidget* Window_3D::control(int id) const {
  for (QWidget* child : client_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->property("control_id").toInt() == id && child->property("control_id").isValid()) return child;
  return nullptr;
}

void Window_3D::destroy_window() {
  closing_for_good_ = true;
  close();
  deleteLater();
}

void Window_3D::closeEvent(QCloseEvent* event) {
  if (closing_for_good_) QMdiSubWindow::closeEvent(event);
  else event->ignore();
}

void Window_3D::add_control(int id, QWidget* control, const QRect& place) {
  control->setParent(client_);
  control->setProperty("control_id", id);
  control->setObjectName(QStringLiteral("control_%1").arg(id));
  control->setGeometry(place);
  apply_3d_style(control);
  control->show();
}

Edit_3D::Edit_3D(const QString& text, int max_length, QWidget* parent) : QLineEdit(parent) {
  setMaxLength(max_length);
  setText(text);
  setFrame(true);
  setFocusPolicy(Qt::StrongFocus);
  apply_3d_style(this);
}

namespace {

// "&1. Rohr" as "<u>1</u>. Rohr"; "&&" is one ampersand.
QString mnemonic_markup(const QString& text, QString& plain) {
  QString markup;
  plain.clear();
  for (qsizetype i = 0; i < text.size(); ++i) {
    QChar c = text[i];
    if (c == QLatin1Char('&') && i + 1 < text.size()) {
      c = text[++i];
      plain += c;
      if (c == QLatin1Char('&')) markup += QStringLiteral("&amp;");
      else markup += QStringLiteral("<u>") + QString(c).toHtmlEscaped() + QStringLiteral("</u>");
      continue;
    }
    plain += c;
    markup += QString(c).toHtmlEscaped();
  }
  return markup;
}

}  // namespace

Static_3D::Static_3D(const QString& text, QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::RichText);
  setText(mnemonic_markup(text, plain_));
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setFocusPolicy(Qt::NoFocus);
  apply_3d_style(this);
}
