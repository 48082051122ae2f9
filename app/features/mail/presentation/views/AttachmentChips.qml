import QtQuick
import Kestrim.Ui

// One chip per attachment that is not inline, in message order: an image opens the viewer, any
// other file is downloaded.
Flow {
    id: chips

    required property MessageReader reader
    // The non-inline attachments (MessageCubit.attachments).
    property var attachments: []

    spacing: 8
    objectName: "attachments"
    visible: chips.attachments.length > 0

    Repeater {
        model: chips.attachments

        ActionChip {
            required property var modelData
            objectName: "attachment-" + modelData.index
            // Names arrive cleaned; a long one is cut in the middle, so its real extension shows.
            text: (modelData.shortName !== undefined ? modelData.shortName : modelData.filename) + " (" + modelData.sizeLabel + ")"
            icon.name: modelData.isImage ? "image" : "attach_file"
            icon.width: 18
            icon.height: 18
            tooltip: modelData.isImage ? "Ver imagem" : "Baixar"
            Accessible.name: (modelData.isImage ? "Ver imagem " : "Baixar ") + modelData.filename

            onClicked: {
                if (modelData.isImage)
                    chips.reader.openImage(modelData);
                else
                    chips.reader.cubit.startDownload(modelData);
            }
        }
    }
}
