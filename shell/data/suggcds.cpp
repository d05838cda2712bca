/*
 * Sets up the connection and the single dataset of the suggestions module, binding each parameter
 * and field to a member that other code reads through.
 */
#include "shell/data/suggcds.h"

namespace casedesk::sugg {

TSuggDataSnapConnection::TSuggDataSnapConnection(QObject* AOwner, rpc::BinMessage& aMessage,
                                                 rpc::HttpChannel& aChannel)
    : TBaseGenRODataSnapConnection(AOwner, aMessage, aChannel)
{
    // A virtual call made in a constructor runs this class's version, so an override in a derived
    // class would not take effect here.
    DefineServerName();
}

void TSuggDataSnapConnection::DefineServerName()
{
    setServerName(QLatin1String(kSuggServerName));
}

void TSuggCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pSugg"));
    // The member pointers are assigned in this method, so it must run before code uses them.
    Param_BLASTPOST = DefineTimeStampParam(QStringLiteral("BLASTPOST"));
    Param_ELASTPOST = DefineTimeStampParam(QStringLiteral("ELASTPOST"));
    SUGGSEQ = DefineBcd(QStringLiteral("SUGGSEQ"), 6, 0, QString());
    // SUGGSEQ alone gets the key flags, which mark it as the row's identity; it stays hidden from
    // display, as does PARANT.
    SUGGSEQ->setProviderFlags(data::kKeyProviderFlags);
    SUGGSEQ->setVisible(false);
    PARANT = DefineBcd(QStringLiteral("PARANT"), 6, 0, QString());
    PARANT->setVisible(false);
    POSTDATE =
        DefineTimeStamp(QStringLiteral("POSTDATE"), QStringLiteral("公告日期"), TimeStampShow::DateTime);
    POSTDATE->setDisplayWidth(19);
    LASTPOST = DefineTimeStamp(QStringLiteral("LASTPOST"), QStringLiteral("最新更新日期"),
                               TimeStampShow::DateTime, true);
    LASTPOST->setDisplayWidth(19);
    UNAME = DefineString(QStringLiteral("UNAME"), 10, QStringLiteral("使用者"));
    KIND = DefineString(QStringLiteral("KIND"), 8, QStringLiteral("類別"));
    TOPIC = DefineMemo(QStringLiteral("TOPIC"), QStringLiteral("主題"), 10);
    MEMO = DefineMemo(QStringLiteral("MEMO"), QStringLiteral("說明"), 10);
}

}  // namespace casedesk::sugg
