pragma ComponentBehavior: Bound
import QtQuick
import Kestrim.Ui
import QtQuick.Templates as T

// A 24-hour time picker in a dialog: hour and minute fields above a clock dial (outer ring 00-11,
// inner ring 12-23, then minutes), or typed in. `hour` and `minute` are the value shown when it
// opens; "OK" stores the choice in them and emits `timePicked`; "Cancelar" or Escape changes
// nothing.
Dialog {
    id: root

    property int hour: 0
    property int minute: 0
    property string helpText: "Selecionar horário"
    property bool inputMode: false

    property int pendingHour: 0
    property int pendingMinute: 0
    property bool selectingMinute: false

    signal timePicked(int hour, int minute)

    function pad(value) { return value < 10 ? "0" + value : String(value); }

    function commit() {
        if (inputMode) {
            const h = parseInt(hourInput.text, 10);
            const m = parseInt(minuteInput.text, 10);
            if (isNaN(h) || h < 0 || h > 23 || isNaN(m) || m < 0 || m > 59)
                return;
            pendingHour = h;
            pendingMinute = m;
        }
        hour = pendingHour;
        minute = pendingMinute;
        timePicked(hour, minute);
        accept();
    }

    preferredWidth: 328
    padding: 24
    topPadding: 24
    onAboutToShow: {
        pendingHour = Math.max(0, Math.min(23, hour));
        pendingMinute = Math.max(0, Math.min(59, minute));
        selectingMinute = false;
        hourInput.text = pad(pendingHour);
        minuteInput.text = pad(pendingMinute);
    }

    Label {
        text: root.helpText
        textStyle: Theme.labelMedium
        color: Theme.onSurfaceVariant
    }

    // Hour : minute display (buttons on the dial, fields when typing).
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 4
        visible: !root.inputMode

        component TimeBox: T.AbstractButton {
            id: box
            property bool selected: false
            property int value: 0
            implicitWidth: 96
            implicitHeight: 80
            hoverEnabled: true
            background: Rectangle {
                radius: 8
                color: box.selected ? Theme.primaryContainer : Theme.surfaceContainerHighest
                StateLayer {
                    anchors.fill: parent
                    radius: 8
                    baseColor: box.selected ? Theme.onPrimaryContainer : Theme.onSurface
                    hovered: box.hovered
                    pressed: box.down
                }
            }
            contentItem: Text {
                textFormat: Text.PlainText
                text: root.pad(box.value)
                font.family: Theme.displaySmall.family
                font.pixelSize: 48
                color: box.selected ? Theme.onPrimaryContainer : Theme.onSurface
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }

        TimeBox {
            objectName: "hourBox"
            value: root.pendingHour
            selected: !root.selectingMinute
            onClicked: root.selectingMinute = false
        }
        Text {
            textFormat: Text.PlainText
            width: 24
            height: 80
            text: ":"
            font.family: Theme.displaySmall.family
            font.pixelSize: 48
            color: Theme.onSurface
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        TimeBox {
            objectName: "minuteBox"
            value: root.pendingMinute
            selected: root.selectingMinute
            onClicked: root.selectingMinute = true
        }
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 4
        visible: root.inputMode

        TextField {
            id: hourInput
            width: 112
            variant: TextField.Filled
            label: "Hora"
            maximumLength: 2
            showCounter: false
            inputMethodHints: Qt.ImhDigitsOnly
            validator: IntValidator { bottom: 0; top: 23 }
            horizontalAlignment: TextInput.AlignHCenter
            onAccepted: root.commit()
        }
        Text {
            textFormat: Text.PlainText
            width: 24
            height: 56
            text: ":"
            font.family: Theme.displaySmall.family
            font.pixelSize: 40
            color: Theme.onSurface
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        TextField {
            id: minuteInput
            width: 112
            variant: TextField.Filled
            label: "Minuto"
            maximumLength: 2
            showCounter: false
            inputMethodHints: Qt.ImhDigitsOnly
            validator: IntValidator { bottom: 0; top: 59 }
            horizontalAlignment: TextInput.AlignHCenter
            onAccepted: root.commit()
        }
    }

    // The dial.
    Item {
        id: dial
        objectName: "dial"
        visible: !root.inputMode
        anchors.horizontalCenter: parent.horizontalCenter
        width: 256
        height: 256

        readonly property real outerRadius: 104
        readonly property real innerRadius: 68
        readonly property real selectedAngle: root.selectingMinute ? root.pendingMinute * 6 : (root.pendingHour % 12) * 30
        readonly property real selectedRadius: !root.selectingMinute && root.pendingHour >= 12 ? innerRadius : outerRadius

        function valueAt(x, y) {
            const dx = x - width / 2;
            const dy = y - height / 2;
            let degrees = Math.atan2(dx, -dy) * 180 / Math.PI;
            if (degrees < 0)
                degrees += 360;
            if (root.selectingMinute)
                return Math.round(degrees / 6) % 60;
            const index = Math.round(degrees / 30) % 12;
            const inner = Math.sqrt(dx * dx + dy * dy) < (outerRadius + innerRadius) / 2;
            return inner ? index + 12 : index;
        }

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Theme.surfaceContainerHighest
        }

        // Hand: a line from the centre to the selected value, ending in a 48 circle.
        Rectangle {
            x: dial.width / 2 - 1
            y: dial.height / 2 - dial.selectedRadius
            width: 2
            height: dial.selectedRadius
            color: Theme.primary
            transform: Rotation {
                origin.x: 1
                origin.y: dial.selectedRadius
                angle: dial.selectedAngle
            }
        }
        Rectangle {
            width: 8
            height: 8
            radius: 4
            anchors.centerIn: parent
            color: Theme.primary
        }
        Rectangle {
            width: 48
            height: 48
            radius: 24
            color: Theme.primary
            x: dial.width / 2 + dial.selectedRadius * Math.sin(dial.selectedAngle * Math.PI / 180) - 24
            y: dial.height / 2 - dial.selectedRadius * Math.cos(dial.selectedAngle * Math.PI / 180) - 24

            Rectangle {
                visible: root.selectingMinute && root.pendingMinute % 5 !== 0
                anchors.centerIn: parent
                width: 4
                height: 4
                radius: 2
                color: Theme.onPrimary
            }
        }

        Repeater {
            model: root.selectingMinute ? 12 : 24

            Text {
                textFormat: Text.PlainText
                required property int index
                readonly property int value: root.selectingMinute ? index * 5 : index
                readonly property real radius: !root.selectingMinute && index >= 12 ? dial.innerRadius : dial.outerRadius
                readonly property real angle: (index % 12) * 30 * Math.PI / 180
                readonly property bool selected: root.selectingMinute ? root.pendingMinute === value : root.pendingHour === value

                x: dial.width / 2 + radius * Math.sin(angle) - width / 2
                y: dial.height / 2 - radius * Math.cos(angle) - height / 2
                width: 48
                height: 48
                text: root.selectingMinute || value === 0 ? root.pad(value) : String(value)
                font: !root.selectingMinute && index >= 12 ? Theme.bodyMedium : Theme.bodyLarge
                color: selected ? Theme.onPrimary : Theme.onSurface
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }

        MouseArea {
            anchors.fill: parent
            onPressed: (mouse) => pick(mouse)
            onPositionChanged: (mouse) => pick(mouse)
            onReleased: {
                if (!root.selectingMinute)
                    root.selectingMinute = true;
            }
            function pick(mouse) {
                const value = dial.valueAt(mouse.x, mouse.y);
                if (root.selectingMinute)
                    root.pendingMinute = value;
                else
                    root.pendingHour = value;
            }
        }
    }

    actions: [
        IconButton {
            icon.name: root.inputMode ? "schedule" : "keyboard"
            tooltip: root.inputMode ? "Usar o relógio" : "Digitar o horário"
            onClicked: {
                if (root.inputMode) {
                    const h = parseInt(hourInput.text, 10);
                    const m = parseInt(minuteInput.text, 10);
                    if (!isNaN(h) && h >= 0 && h <= 23)
                        root.pendingHour = h;
                    if (!isNaN(m) && m >= 0 && m <= 59)
                        root.pendingMinute = m;
                } else {
                    hourInput.text = root.pad(root.pendingHour);
                    minuteInput.text = root.pad(root.pendingMinute);
                }
                root.inputMode = !root.inputMode;
            }
        },
        Item { width: 56; height: 1 },
        TextButton {
            text: "Cancelar"
            onClicked: root.reject()
        },
        TextButton {
            objectName: "timePickerOk"
            text: "OK"
            onClicked: root.commit()
        }
    ]
}
