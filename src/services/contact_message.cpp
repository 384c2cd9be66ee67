#include "services/contact_message.h"

#include <QFileInfo>

#include <algorithm>

namespace {

constexpr qint64 attachmentLimit = 5'000'000;

constexpr char badWordsText[] =
    "fuck,bitch,yle,mutel,tesli,teslo,tynauri,movtyan,sheveci,shevtxare,nabichvar,axvari,yveri,tviuri,bozi,"
    "nabozvari,gandoni,ყლე,მუტელ,თესლ,ტესლო,ტყნაური,მოვტყ,შევეცი,შეგეცი,შეგცა,შესცა,შევთხარე,ნაბიჭვარ,ახვარ,ყვერ,"
    "თვიური,ბოზი,ბოზო,ნაბოზვარ,განდონ,ყ ლ ე,შ ე ვ ე ც,მ ო ვ ტ ყ,motkna,მოტყნა";

QString field(const QString &caption, const QString &value)
{
    return "<b>" + caption + ": </b>" + value.toHtmlEscaped() + "<br>";
}

} // namespace

QString ContactMessage::html() const
{
    return field("დასახელება", pointName) + field("ს/კ", licenseNumber) + field("ტელეფონი", phone)
           + field("E-Mail", email) + "<br>" + field("სათაური", subject) + "<br><b>წერილი: </b><br>"
           + text.toHtmlEscaped();
}

bool hasBadWord(const QString &text)
{
    const QStringList badWords = QString(badWordsText).split(',');
    return std::any_of(badWords.begin(), badWords.end(), [&](const QString &word) { return text.contains(word); });
}

bool exceedAttachmentLimit(const QStringList &paths)
{
    qint64 total = 0;
    for (const QString &path : paths)
        total += QFileInfo(path).size();
    return total > attachmentLimit;
}
