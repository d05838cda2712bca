// The tree list builds posts and replies from the key and parent fields.
#include "framework/gui/layout.h"
#include "framework/gui/grids/treelist.h"
#include "platform/data/clientdataset.h"
#include "platform/fonts/fonts.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <QStandardItemModel>
#include <QStringList>
#include <gtest/gtest.h>

using namespace casedesk;
using data::FieldType;

TEST(TreeList, BuildsPostsAndRepliesFromKeyAndParent)
{
    data::ClientDataSet ds;
    ds.CreateField("MSGID", FieldType::Integer)->setDisplayLabel("編號");
    ds.CreateField("PARENTID", FieldType::Integer)->setVisible(false);
    data::Field* title = ds.CreateField("TITLE", FieldType::String);
    title->setSize(40);
    title->setDisplayWidth(30);
    title->setDisplayLabel("主旨");
    ds.CreateDataSet();
    // 1 ← 2 ← 4, 1 ← 3, 5 alone, 6 answers a post that is gone.
    const std::vector<std::tuple<int, int, const char*>> posts{{1, 0, "公告"},   {2, 1, "回覆一"},
                                                               {3, 1, "回覆二"}, {4, 2, "再回覆"},
                                                               {5, 0, "另一則"}, {6, 99, "孤兒"}};
    for (const auto& [id, parent, text] : posts) {
        ds.Append();
        ds.FieldByName("MSGID")->setAsInteger(id);
        if (parent)
            ds.FieldByName("PARENTID")->setAsInteger(parent);
        title->setAsString(QString::fromUtf8(text));
        ds.Post();
    }
    TevDBTreeList tree;
    tree.KeyField = "MSGID";
    tree.ParentField = "PARENTID";
    tree.SetDataSource(ds.NewDataSource());
    tree.LoadColumn();
    QStandardItemModel* nodes = tree.Nodes();
    ASSERT_EQ(nodes->columnCount(), 2) << "the hidden parent field gets no column";
    EXPECT_EQ(nodes->horizontalHeaderItem(1)->text(), "主旨");
    EXPECT_EQ(tree.columnWidth(1), 30 * 8 + 6 + 2);
    ASSERT_EQ(nodes->rowCount(), 3);  // 1, 5, 6
    QStandardItem* post = nodes->item(0);
    EXPECT_EQ(post->text(), "1");
    ASSERT_EQ(post->rowCount(), 2);
    EXPECT_EQ(post->child(0)->text(), "2");
    EXPECT_EQ(post->child(0)->child(0)->text(), "4");
    EXPECT_EQ(post->child(1, 1)->text(), "回覆二");
    EXPECT_EQ(nodes->item(2)->text(), "6");

    // New records rebuild the tree; the save action follows the records.
    TevAction* save = tree.NewSaveXlsAction();
    EXPECT_TRUE(save->isEnabled());
    ds.Append();
    ds.FieldByName("MSGID")->setAsInteger(7);
    ds.FieldByName("PARENTID")->setAsInteger(5);
    ds.Post();
    EXPECT_EQ(nodes->item(1)->rowCount(), 1);
    ds.EmptyDataSet();
    save->Update();
    EXPECT_FALSE(save->isEnabled());
}

TEST(TreeList, FollowsTheCurrentRecordAndShowsThePreviewUnderEachRow)
{
    data::ClientDataSet ds;
    ds.CreateField("MSGID", FieldType::Integer)->setDisplayLabel("編號");
    ds.CreateField("PARENTID", FieldType::Integer)->setVisible(false);
    data::Field* memo = ds.CreateField("MEMO", FieldType::Memo);
    memo->setDisplayLabel("說明");
    ds.CreateDataSet();
    const std::vector<std::tuple<int, int, QString>> posts{
        {1, 0, "第一行\n第二行"}, {2, 1, QString()}, {3, 0, QStringList(30, "行").join('\n')}};
    for (const auto& [id, parent, text] : posts) {
        ds.Append();
        ds.FieldByName("MSGID")->setAsInteger(id);
        if (parent)
            ds.FieldByName("PARENTID")->setAsInteger(parent);
        memo->setAsString(text);
        ds.Post();
    }
    TevDBTreeList tree;
    tree.resize(400, 300);
    tree.KeyField = "MSGID";
    tree.ParentField = "PARENTID";
    tree.SetPreviewField("MEMO", 20);
    tree.SetDataSource(ds.NewDataSource());
    tree.LoadColumn();
    tree.expandAll();
    QStandardItemModel* nodes = tree.Nodes();
    ASSERT_EQ(nodes->columnCount(), 1) << "the preview field is no column";
    const QModelIndex first = nodes->index(0, 0);
    const QModelIndex reply = nodes->index(0, 0, first);
    const QModelIndex third = nodes->index(1, 0);
    EXPECT_EQ(tree.PreviewText(first), "第一行\n第二行");
    EXPECT_EQ(tree.PreviewHeight(reply), 0) << "no text, no band";
    const int twoLines = tree.PreviewHeight(first);
    EXPECT_GT(twoLines, 0);
    EXPECT_GT(tree.PreviewHeight(third), twoLines);
    EXPECT_LT(tree.PreviewHeight(third), twoLines * 15) << "at most 20 of its 30 lines";
    EXPECT_GE(tree.visualRect(first).height(), twoLines);

    // The dataset's current record is the tree's current node, both ways.
    ds.Last();
    EXPECT_EQ(tree.currentIndex(), third);
    tree.setCurrentIndex(reply);
    EXPECT_EQ(ds.FieldByName("MSGID")->AsInteger(), 2);
    ds.First();
    ds.Edit();
    memo->setAsString("改過");
    ds.Post();  // rebuilds the nodes
    EXPECT_EQ(tree.PreviewText(tree.currentIndex()), "改過");
}

TEST(TreeList, ItsCellsAreInTheProgramsTypeface)
{
    // Dates, names and topics alike, in a window of any font: the preview and the column
    // headers are in it too.
    QWidget window;
    window.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    auto* tree = new TevDBTreeList(&window);
    EXPECT_EQ(tree->font().family(), QFont(QString::fromUtf8(ui::kKaiFamily)).family());
    EXPECT_EQ(tree->font().pixelSize(), 16);
    EXPECT_EQ(QFontInfo(tree->font()).family(), QFontInfo(ui::kaiPixelFont(16)).family());
}

TEST(TreeList, WrappedCellsGrowToShowAllOfTheirText)
{
    data::ClientDataSet ds;
    ds.CreateField("MSGID", FieldType::Integer)->setDisplayLabel("編號");
    data::Field* topic = ds.CreateField("TOPIC", FieldType::String);
    topic->setSize(80);
    topic->setDisplayWidth(6);
    topic->setDisplayLabel("主題");
    ds.CreateField("MEMO", FieldType::Memo);
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName("MSGID")->setAsInteger(1);
    topic->setAsString(QStringLiteral("回覆:檢修申報表格下載的地方與新版表格的說明"));
    ds.FieldByName("MEMO")->setAsString(QStringLiteral("請至共用檔案下載"));
    ds.Post();
    TevDBTreeList tree;
    tree.resize(300, 200);
    tree.KeyField = "MSGID";
    tree.SetPreviewField("MEMO", 20);
    tree.SetDataSource(ds.NewDataSource());
    tree.LoadColumn();
    tree.setWordWrap(true);
    tree.SetColumnsFitWidth(true);
    const QModelIndex cell = tree.Nodes()->index(0, 1);
    ASSERT_LT(tree.columnWidth(1), QFontMetrics(tree.font()).horizontalAdvance(topic->AsString()));
    // The topic's cell keeps its wrapped lines above the preview band under the row.
    EXPECT_GE(tree.sizeHintForIndex(cell).height() - tree.PreviewHeight(cell.siblingAtColumn(0)),
              2 * QFontMetrics(tree.font()).lineSpacing())
        << "the row is as high as the topic wrapped in its column";
}
