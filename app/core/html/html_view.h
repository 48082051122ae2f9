// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/html/html_document.h"
#include "core/html/html_inline_images.h"
#include "core/html/html_selection.h"

#include <QColor>
#include <QFont>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class HtmlView;

/** @brief Paints the visible band of an HtmlView (the texture never grows with the body). */
class HtmlViewport : public QQuickPaintedItem
{
    Q_OBJECT

public:
    explicit HtmlViewport(HtmlView *view);
    void paint(QPainter *painter) override;

private:
    HtmlView *m_view;
};

/**
 * @brief A mail body in HTML, laid out in the page's own column: its implicit height is the body's
 * height at the item's width, so it scrolls with whatever holds it. Links are reported through
 * linkActivated and never followed; remote images load only while remoteContentAllowed is true;
 * text can be selected with the mouse and copied.
 */
class HtmlView : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString html READ html WRITE setHtml NOTIFY htmlChanged)
    Q_PROPERTY(bool remoteContentAllowed READ remoteContentAllowed WRITE setRemoteContentAllowed NOTIFY
                   remoteContentAllowedChanged)
    Q_PROPERTY(QNetworkAccessManager *networkAccessManager READ networkAccessManager WRITE setNetworkAccessManager
                   NOTIFY networkAccessManagerChanged)
    /** The message's own parts that its `cid:` images name. */
    Q_PROPERTY(HtmlInlineImages *inlineImages READ inlineImages WRITE setInlineImages NOTIFY inlineImagesChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY styleChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY styleChanged)
    Q_PROPERTY(QColor linkColor READ linkColor WRITE setLinkColor NOTIFY styleChanged)
    Q_PROPERTY(QColor selectionColor READ selectionColor WRITE setSelectionColor NOTIFY styleChanged)
    Q_PROPERTY(int contentWidth READ contentWidth NOTIFY layoutChanged)
    Q_PROPERTY(bool truncated READ truncated NOTIFY htmlChanged)
    Q_PROPERTY(QString hoveredLink READ hoveredLink NOTIFY hoveredLinkChanged)
    Q_PROPERTY(QPointF hoverPosition READ hoverPosition NOTIFY hoveredLinkChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedText READ selectedText NOTIFY selectionChanged)
    Q_PROPERTY(int remoteRequestCount READ remoteRequestCount NOTIFY remoteRequestCountChanged)
    /** Images of the body decoded and drawn so far. */
    Q_PROPERTY(int imageCount READ imageCount NOTIFY layoutChanged)
    /** True while the left button is down over the body (a click or a drag that selects). */
    Q_PROPERTY(bool selecting READ selecting NOTIFY selectingChanged)
    // The body's links for the keyboard: Tab and Shift+Tab step through them (the view is a Tab stop
    // while it has any), Enter follows the focused one.
    Q_PROPERTY(int linkCount READ linkCount NOTIFY layoutChanged)
    Q_PROPERTY(int focusedLink READ focusedLink NOTIFY focusedLinkChanged)
    /** @brief The focused link's areas (one per line it wraps over), in item coordinates. */
    Q_PROPERTY(QVariantList focusedLinkRects READ focusedLinkRects NOTIFY focusedLinkChanged)

public:
    /** One link of the body: its address and its areas (one per line it wraps over). */
    struct Link {
        QString href;
        QList<QRectF> rects;
    };

    explicit HtmlView(QQuickItem *parent = nullptr);
    ~HtmlView() override;

    [[nodiscard]] QString html() const { return m_document.html(); }
    void setHtml(const QString &html);
    [[nodiscard]] bool remoteContentAllowed() const { return m_remoteAllowed; }
    void setRemoteContentAllowed(bool allowed);
    [[nodiscard]] QNetworkAccessManager *networkAccessManager() const { return m_manager; }
    [[nodiscard]] HtmlInlineImages *inlineImages() const { return m_inlineImages; }
    void setInlineImages(HtmlInlineImages *source);
    void setNetworkAccessManager(QNetworkAccessManager *manager);
    [[nodiscard]] QFont font() const { return m_font; }
    void setFont(const QFont &font);
    [[nodiscard]] QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    [[nodiscard]] QColor linkColor() const { return m_linkColor; }
    void setLinkColor(const QColor &color);
    [[nodiscard]] QColor selectionColor() const { return m_selectionColor; }
    void setSelectionColor(const QColor &color);
    [[nodiscard]] int contentWidth() const { return m_document.contentWidth(); }
    [[nodiscard]] bool truncated() const { return m_document.isTruncated(); }
    [[nodiscard]] QString hoveredLink() const { return m_hoveredLink; }
    [[nodiscard]] QPointF hoverPosition() const { return m_hoverPosition; }
    [[nodiscard]] bool hasSelection() const { return m_selection.hasSelection(); }
    [[nodiscard]] QString selectedText() const { return m_selection.selectedText(); }
    [[nodiscard]] int remoteRequestCount() const { return m_document.images().remoteRequestCount(); }
    [[nodiscard]] int imageCount() const { return m_document.images().imageCount(); }
    [[nodiscard]] bool selecting() const { return m_pressed; }
    [[nodiscard]] int linkCount() const { return static_cast<int>(m_links.size()); }
    [[nodiscard]] int focusedLink() const { return m_focusedLink; }
    [[nodiscard]] QVariantList focusedLinkRects() const;
    /** @brief The body's links in reading order; `focusedLink` indexes these. */
    [[nodiscard]] const std::vector<Link> &links() const { return m_links; }

    /** @brief The link address at a point of the item, or an empty text. */
    Q_INVOKABLE QString linkAt(qreal x, qreal y) const;
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void clearSelection();
    /** @brief Puts the selected text on the clipboard as plain text. */
    Q_INVOKABLE void copy();
    /**
     * @brief While selecting, moves the selection's end to a point of the item (which may lie outside
     * it): what holds the view calls this as it scrolls under a pointer held past its edge.
     */
    Q_INVOKABLE void extendSelection(qreal x, qreal y);

    [[nodiscard]] HtmlDocument &document() { return m_document; }
    /** @brief The part of the item the viewport currently paints (item coordinates). */
    [[nodiscard]] QRectF viewportRect() const;
    void paintBand(QPainter *painter, const QRect &band);

Q_SIGNALS:
    void htmlChanged();
    void remoteContentAllowedChanged();
    void inlineImagesChanged();
    void networkAccessManagerChanged();
    void styleChanged();
    void layoutChanged();
    void hoveredLinkChanged();
    void selectionChanged();
    void remoteRequestCountChanged();
    void selectingChanged();
    /** @brief A link was clicked (or chosen from the keyboard); the view itself never navigates. */
    void linkActivated(const QString &url);
    void focusedLinkChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void hoverEnterEvent(QHoverEvent *event) override;
    void hoverMoveEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void relayout();
    void applyStyle();
    void updateViewport();
    void setHovered(const QString &link, QPointF position);
    void showContextMenu(QPointF position);
    void ensurePopups();
    void ensureManager();
    void selectionUpdated();
    void setPressed(bool pressed);
    void collectLinks();
    void setFocusedLink(int index);

    HtmlDocument m_document;
    HtmlSelection m_selection;
    HtmlViewport *m_viewport = nullptr;
    QObject *m_popups = nullptr;
    QPointer<QNetworkAccessManager> m_manager;
    QMetaObject::Connection m_frameConnection;
    bool m_remoteAllowed = false;
    QPointer<HtmlInlineImages> m_inlineImages;
    QFont m_font;
    QColor m_textColor{0x1F, 0x1F, 0x1F};
    QColor m_linkColor{0x65, 0x55, 0x8F};
    QColor m_selectionColor{0x65, 0x55, 0x8F, 0x4D};
    QString m_hoveredLink;
    QPointF m_hoverPosition;
    QPointF m_pressPosition;
    std::optional<QString> m_pressLink;
    bool m_pressed = false;
    bool m_dragging = false;
    int m_lastRequestCount = 0;
    std::vector<Link> m_links;
    int m_focusedLink = -1;
};
