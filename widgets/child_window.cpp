// SPDX-License-Identifier: MIT
#include "widgets/child_window.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionTitleBar>

#include <array>

namespace {

// The classic style's frame and flat caption; the caption colours are fixed
// whatever the desktop's palette says.
class Caption_Style : public QProxyStyle {
 public:
  // The proxy takes ownership of the "Windows" style created here. Whether Close exists is fixed
  // for the style's life, so windows with and without it need two instances.
  explicit Caption_Style(bool closable)
      : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))), closable_(closable) {}

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    const auto* title = qstyleoption_cast<const QStyleOptionTitleBar*>(option);
    if (control != CC_TitleBar || !title) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    // The option is const, and its unchanged palette is needed again for the grey close box, so
    // the colours go into a copy.
    QStyleOptionTitleBar caption(*title);
    const bool active = (caption.state & State_Active) || (caption.titleBarState & State_Active);
    const QColor face = active ? Active_Caption : Inactive_Caption;
    // Both groups get the same colours, so it does not matter which one the base style picks for
    // the title bar.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      caption.palette.setColor(group, QPalette::Highlight, face);
      caption.palette.setColor(group, QPalette::Base, face);  // the same at both ends: no gradient
      caption.palette.setColor(group, QPalette::HighlightedText, active ? Active_Caption_Text : Inactive_Caption_Text);
    }
    if (closable_) {
      QProxyStyle::drawComplexControl(control, &caption, painter, widget);
      return;
    }
    // With this bit cleared the base style leaves the close box out; the grey one is drawn last,
    // so that the caption does not cover it.
    caption.subControls &= ~SC_TitleBarCloseButton;
    QProxyStyle::drawComplexControl(control, &caption, painter, widget);
    draw_grey_close_box(*title, painter, widget);
  }

  SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option, const QPoint& point,
                                   const QWidget* widget) const override {
    // A press on the greyed box counts as one on the caption's text and so does not reach Close.
    const SubControl hit = QProxyStyle::hitTestComplexControl(control, option, point, widget);
    return !closable_ && control == CC_TitleBar && hit == SC_TitleBarCloseButton ? SC_TitleBarLabel : hit;
  }

  // The caption's glyphs, loaded once: the classic style reads them from
  // image files each time a caption is made or painted.
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
    if (icon < SP_TitleBarMenuButton || icon > SP_TitleBarContextHelpButton)
      return QProxyStyle::standardIcon(icon, option, widget);
    QIcon& glyph = title_bar_icons_[static_cast<std::size_t>(icon - SP_TitleBarMenuButton)];
    // A slot is null until its glyph is first asked for; the option and widget of that call decide
    // the glyph kept for later ones.
    if (glyph.isNull()) glyph = QProxyStyle::standardIcon(icon, option, widget);
    return glyph;
  }

 private:
  // The close box of a window without Close: there, but greyed.
  void draw_grey_close_box(const QStyleOptionTitleBar& title, QPainter* painter, const QWidget* widget) const {
    const QRect box = subControlRect(CC_TitleBar, &title, SC_TitleBarCloseButton, widget);
    if (!box.isValid()) return;
    QStyleOption button(0);
    button.palette = title.palette;
    button.rect = box;
    button.state = State_Raised;
    drawPrimitive(PE_PanelButtonTool, &button, painter, widget);
    // Disabled mode greys the glyph, and the device's pixel ratio keeps it sharp on a scaled
    // screen.
    const QPixmap glyph = standardIcon(SP_TitleBarCloseButton, &button, widget)
                              .pixmap(QSize(10, 10), painter->device()->devicePixelRatio(), QIcon::Disabled);
    drawItemPixmap(painter, box, Qt::AlignCenter, glyph);
  }

  bool closable_;
  mutable std::array<QIcon, SP_TitleBarContextHelpButton - SP_TitleBarMenuButton + 1> title_bar_icons_;
};

QStyle* make_caption_style(bool closable) {
  QStyle* style = new Caption_Style(closable);
  // QWidget::setStyle takes no ownership, so the application object deletes the style at its end.
  style->setParent(qApp);
  return style;
}

}  // namespace

QStyle* child_window_style(bool closable) {
  // The first call makes both styles, so a QApplication must exist by then; the windows share
  // them.
  static QStyle* with_close = make_caption_style(true);
  static QStyle* without_close = make_caption_style(false);
  return closable ? with_close : without_close;
}

void set_up_child_window(QMdiSubWindow& window, bool closable) {
  window.setStyle(child_window_style(closable));
  QMenu* menu = window.systemMenu();
  if (!menu) return;
  // The platform's menu: Restore, Move, Size, Minimise, Maximise, Stay on
  // top, a separator, Close.
  const QList<QAction*> actions = menu->actions();
  // The entries below are picked by position, so a menu of another shape is left as it is, with
  // the caption style already set.
  if (actions.size() != 8 || !actions[6]->isSeparator()) return;
  const char* const texts[] = {"&Wiederherstellen", "&Verschieben", "&Größe ändern", "Mi&nimieren", "Ma&ximieren"};
  for (int i = 0; i < 5; ++i) actions[i]->setText(QString::fromUtf8(texts[i]));
  // The list is a copy, so index 7 is still Close after this removal.
  menu->removeAction(actions[5]);
  QAction* close = actions[7];
  close->setShortcuts({});  // the frame owns Ctrl+F4
  if (closable) {
    close->setText(QStringLiteral("&Schließen\tStrg+F4"));
    menu->addSeparator();
  } else {
    menu->removeAction(close);
  }
  QAction* next = menu->addAction(QStringLiteral("Nä&chstes\tStrg+F6"));
  // With the window as context the connection ends with it, so the captured reference does not
  // outlive it.
  QObject::connect(next, &QAction::triggered, &window, [&window] {
    if (QMdiArea* area = window.mdiArea()) area->activateNextSubWindow();
  });
}
