#pragma once
// The bulletin board's data module "ISugg": its connection and the post dataset pSugg. A post is
// numbered by the server (SUGGSEQ); a reply names the post it answers (PARANT); LASTPOST is the
// time of the post's last activity, the period the board lists by (BLASTPOST inclusive to
// ELASTPOST exclusive).
//
//   auto* con = TBaseGenRODataSnapConnection::CreateByChannel<TSuggDataSnapConnection>(owner, msg, channel);
//   auto* posts = TBaseGenCDS::CreateByConnection<TSuggCDS>(con);   // owned by the connection

#include "framework/data/gencds.h"

namespace casedesk::sugg {

using data::Field;
using data::Param;

inline constexpr const char* kSuggServerName = "ISugg";

class TSuggDataSnapConnection final : public TBaseGenRODataSnapConnection {
    Q_OBJECT
public:
    TSuggDataSnapConnection(QObject* AOwner, rpc::BinMessage& aMessage, rpc::HttpChannel& aChannel);
    void DefineServerName() override;
};

// pSugg: the posts whose last activity falls in the period.
class TSuggCDS : public TBaseGenCDS {
public:
    using TBaseGenCDS::TBaseGenCDS;
    Param *Param_BLASTPOST = nullptr, *Param_ELASTPOST = nullptr;
    Field *SUGGSEQ = nullptr, *PARANT = nullptr, *POSTDATE = nullptr, *LASTPOST = nullptr, *UNAME = nullptr,
          *KIND = nullptr, *TOPIC = nullptr, *MEMO = nullptr;

protected:
    void DefineDataSet() override;
};

}  // namespace casedesk::sugg
