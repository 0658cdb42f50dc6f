/*
 * Renders two preview screens into the screenshot gallery. Each test first writes a file into the
 * app's caches folder. It then builds a window whose root is a navigation stack with its bar
 * hidden. It pushes the screen, which is given only the file's name, runs pending events so the
 * screen can lay out and read the file, and saves the window's image.
 */
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStringEncoder>

#include "platform/Home.h"
#include "platform/NavigationController.h"
#include "platform/Window.h"
#include "shell/CustomNaviBar.h"
#include "shell/DocucmentViewController.h"
#include "shell/PreviewViewController.h"
#include "support/AppTest.h"
#include "support/Gallery.h"

namespace {
// An empty view controller that only sits at the bottom of the stack, so that the screen under
// test is pushed on top of another screen.
class Opener : public ViewController {};

class UploadGalleryTest : public AppTest {
protected:
    NavigationController* stack() {
        Window* window = makeWindow();
        // The bar is hidden, so the capture shows only the pushed screen's own content.
        auto* navigation = new NavigationController(new Opener());
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        return navigation;
    }
};

TEST_F(UploadGalleryTest, TextPreview) {
    QFile file(Home::caches() + "/任务须知.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text is written in GB18030, not UTF-8, so the preview is handed a file in that encoding.
    QStringEncoder gb18030("GB18030");
    file.write(gb18030.encode(
        QStringLiteral("任务须知\n\n1. 到达门店后先拍摄门头照片。\n2. 按步骤填写表单并上传凭证。\n"
                       "3. 提交后等待审核，审核通过后佣金进入钱包。")));
    file.close();
    NavigationController* navigation = stack();
    auto* screen = new PreviewViewController();
    screen->setFileName("任务须知.txt");
    navigation->pushViewController(screen, false);
    ui::processEvents();
    EXPECT_FALSE(saveToGallery(navigation->view()->window(), "upload_text_preview").isEmpty());
}

TEST_F(UploadGalleryTest, DocumentPreview) {
    QImage picture(600, 400, QImage::Format_RGB32);
    picture.fill(QColor("#FF7403"));
    QPainter painter(&picture);
    painter.fillRect(60, 60, 480, 280, Qt::white);
    painter.end();
    // The same file name is passed to setLocalFileName below, so this is the image the document
    // screen is given.
    picture.save(Home::caches() + "/20240102030405006_门头.jpg", "JPG");
    NavigationController* navigation = stack();
    auto* screen = new DocucmentViewController();
    screen->setDocumentTitle("门头示例");
    screen->setLocalFileName("20240102030405006_门头.jpg");
    navigation->pushViewController(screen, false);
    ui::processEvents();
    EXPECT_FALSE(saveToGallery(navigation->view()->window(), "upload_document_preview").isEmpty());
}
}  // namespace
