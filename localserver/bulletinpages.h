#pragma once
// The first authority's bulletin pages, as the list windows of plan review, site inspection and
// supervision show them: plain HTML with a few notices of the demo, served on GET at
// "/bulletin/cam.html", "/bulletin/cbm.html" and "/bulletin/cdm.html".

class QHttpServer;

namespace casedesk::localserver {

void MountBulletinPages(QHttpServer& server);

}  // namespace casedesk::localserver
