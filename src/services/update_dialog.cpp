#include "services/update_dialog.h"
#include "ui_update_dialog.h"

#include "core/app_state.h"
#include "services/release_notes.h"
#include "widgets/message_boxes.h"

#include <QAbstractTextDocumentLayout>
#include <QTextFrame>

#include <algorithm>

namespace {

/// The notes come from the network, so their markup may format them but not load anything. Until it is shown, such a
/// document is not laid out.
class QuietDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int /*type*/, const QUrl & /*name*/) override { return {}; }
};

class SealedDocument : public QuietDocument
{
public:
    explicit SealedDocument(QObject *parent) : QuietDocument(parent)
    {
        // Qt's image handler opens the file itself when the document has nothing for it.
        documentLayout()->unregisterHandler(QTextFormat::ImageObject);
    }
};

/// Laying out a table takes twice as long for each table around it: twenty of them took a dozen seconds.
constexpr int maxTableNesting = 3;

int nesting(const QTextFrame &frame)
{
    int deepest = 0;
    for (const QTextFrame *inner : frame.childFrames())
        deepest = std::max(deepest, 1 + nesting(*inner));
    return deepest;
}

// Not with QTextEdit::append, which lets the formats of one note run on into the others.
void writeNotes(QTextDocument &document, const QStringList &notes)
{
    document.clear();
    QTextCursor cursor(&document);
    qint64 tableRoom = tableCellLimit;
    for (int position = 0; position < notes.size(); ++position) {
        const QString &note = notes[position];
        if (position > 0)
            cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        if (!Qt::mightBeRichText(note)) {
            cursor.insertText(boundedText(note));
            continue;
        }
        BoundedMarkup markup = boundedMarkup(note, Tables::Kept);
        if (markup.tableCells > tableRoom)
            markup = boundedMarkup(note, Tables::AsText);
        tableRoom -= markup.tableCells;
        QuietDocument parsed;
        parsed.setHtml(markup.html);
        if (nesting(*parsed.rootFrame()) <= maxTableNesting)
            cursor.insertHtml(markup.html);
        else
            cursor.insertText(parsed.toPlainText());
    }
}

} // namespace

UpdateDialog::UpdateDialog(QList<UpdateVersion> feed, QWidget *parent, int handoverDeadline)
    : QDialog(parent), ui(std::make_unique<Ui_UpdateDialog>()), versions(std::move(feed)),
      handoverDeadline(handoverDeadline)
{
    ui->setupUi(this);
    ui->lblWait->hide();
    ui->txtNotes->setDocument(new SealedDocument(this));
    fillVersions();
}

UpdateDialog::~UpdateDialog() = default;

void UpdateDialog::fillVersions()
{
    const QList<UpdateVersion> newer = newerVersions(*appState, versions);
    for (const UpdateVersion &entry : newer)
        ui->cboVersion->addItem(entry.offerInstall ? entry.version : entry.version + " (ბეტა)", entry.version);

    // A beta is installed only by the user's own choice.
    const auto release =
        std::find_if(newer.begin(), newer.end(), [](const UpdateVersion &entry) { return entry.offerInstall; });
    ui->cboVersion->setCurrentIndex(release == newer.end() ? -1 : int(release - newer.begin()));
}

QString UpdateDialog::versionAt(int index) const
{
    return ui->cboVersion->itemData(index).toString();
}

void UpdateDialog::on_cboVersion_currentIndexChanged(int index)
{
    ui->btnUpdate->setEnabled(index >= 0);
    writeNotes(*ui->txtNotes->document(), notesToShow(releaseNotes(*appState, versions, versionAt(index))));
    ui->txtNotes->moveCursor(QTextCursor::Start);
}

void UpdateDialog::on_btnUpdate_clicked()
{
    showWaiting(true);
    const QString version = versionAt(ui->cboVersion->currentIndex());
    startUpdater(*appState, version, handoverDeadline, *this, [this](bool handedOver) {
        showWaiting(false);
        if (!handedOver)
            return showWarning(this, box_title::attention, "სამწუხაროდ პროგრამის განახლება ვერ მოხერხდა!");
        accept();
    });
}

// Until Updater has said whether it runs the update, Tarvex can neither stay nor end, so nothing else is asked.
void UpdateDialog::showWaiting(bool waiting)
{
    waitingForUpdater = waiting;
    ui->lblWait->setVisible(waiting);
    ui->btnSkip->setVisible(!waiting);
    for (QWidget *input : std::initializer_list<QWidget *>{ui->cboVersion, ui->txtNotes, ui->btnSkip, ui->btnExit})
        input->setEnabled(!waiting);
    ui->btnUpdate->setEnabled(!waiting && ui->cboVersion->currentIndex() >= 0);
    if (waiting)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void UpdateDialog::reject()
{
    if (!waitingForUpdater)
        QDialog::reject();
}

void UpdateDialog::on_btnExit_clicked()
{
    reject();
}

void UpdateDialog::on_btnSkip_clicked()
{
    if (const auto skipped = skipVersion(*appState, versionAt(0)); !skipped)
        return showError(this, skipped.error());
    reject();
}
