#pragma once
// A server connection that answers without the network's built-in waits. Two of TCP's waits
// meet on a request/response connection: the sender holds back a short segment while an earlier
// one is unacknowledged (Nagle), and the receiver holds back its acknowledgement for up to 40 ms
// hoping to piggyback it on an answer (delayed ACK). A client that writes its request in two
// parts (Qt's HTTP client writes bodies in 16 KB pieces) or a server that writes a reply's head
// and body apart then stalls for the whole delay on every call.
//
// MakePrompt turns off Nagle for the server's own writes and, on Linux, acknowledges what the
// peer sent as soon as it has been read, so the peer's held-back tail leaves at once.

class QTcpSocket;

namespace casedesk::rpc {

void MakePrompt(QTcpSocket* socket);

}  // namespace casedesk::rpc
