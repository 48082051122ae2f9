import QtQuick
import Kestrim.Ui
// Its own module, so that HtmlView is a type here when html_view.cpp loads this file by address.
import Kestrim.Html

// The link address tooltip and the context menu of an HtmlView, made on first use.
Item {
    id: root

    required property HtmlView view

    function openMenu(x, y) {
        menu.popup(root.view, x, y)
    }

    ToolTip {
        parent: root.view
        x: Math.max(0, Math.min(root.view.hoverPosition.x + 12, root.view.width - width))
        y: root.view.hoverPosition.y + 20
        text: root.view.hoveredLink
        visible: root.view.hoveredLink !== ""
    }

    Menu {
        id: menu

        MenuItem {
            text: "Copiar"
            enabled: root.view.hasSelection
            onTriggered: root.view.copy()
        }
        MenuItem {
            text: "Selecionar tudo"
            onTriggered: root.view.selectAll()
        }
    }
}
