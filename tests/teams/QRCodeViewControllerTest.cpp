/*
 * Checks the team QR-code screen: it asks the generate route for a code of the team's invite link,
 * shows it in a centred 210-point square, and saves it to the photo album. It also covers tapping
 * save before the image arrives, and a save that fails. The fixture installs the development
 * server's routes, and the tests forward QRcode/generate to that server so the picture is a real
 * code. `decode` reads the picture back with zbar to confirm the link survived.
 */
#include <zbar.h>

#include <QDir>
#include <QLabel>

#include "TeamFixture.h"
#include "devserver/DevRoutes.h"
#include "kits/PhotoAlbum.h"
#include "shell/CustomNaviBar.h"
#include "teams/QRCodeViewController.h"

using backend::Request;
using backend::Response;

namespace {
// What a QR code in the picture says, read with zbar; empty when none is found.
QString decode(const QImage& picture) {
    using namespace zbar;
    // Converting to 8-bit grey matches zbar's Y800 format of one byte per pixel.
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    // Rows are copied one by one with only `width` bytes each, because a QImage scan line is
    // padded to a 4-byte boundary and zbar expects rows packed back to back.
    QByteArray raw;
    for (int y = 0; y < grey.height(); ++y)
        raw.append(reinterpret_cast<const char*>(grey.constScanLine(y)), grey.width());
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t* image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, unsigned(grey.width()), unsigned(grey.height()));
    // The null cleanup handler means zbar does not free the buffer; `raw` owns it and outlives the
    // scan.
    zbar_image_set_data(image, raw.constData(), unsigned(raw.size()), nullptr);
    QString text;
    // A positive result means at least one symbol was found. Only the first symbol's data is
    // returned.
    if (zbar_scan_image(scanner, image) > 0)
        text = QString::fromUtf8(zbar_symbol_get_data(zbar_image_first_symbol(image)));
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return text;
}

// A link with everything that must survive the trip: escapes, "&", "#", "+" and a fragment.
const QString kQrLink = "http://127.0.0.1/invite/team?p=a%26b%23c%2Bd%20e&from=qr#top";
}  // namespace

class QRCodeViewControllerTest : public TeamFixture {
protected:
    void SetUp() override {
        TeamFixture::SetUp();
        // The data directory is created before the routes are installed so they have somewhere to
        // keep their files.
        DevContext context{devServer, homePath() + "/devserver"};
        QDir().mkpath(context.dataDir);
        installAllRoutes(context);
    }
    QRCodeViewController* openScreen() {
        // The link and team id are set before the push, since the screen requests its code once
        // shown.
        screen = new QRCodeViewController();
        screen->setUrlStr(kQrLink);
        screen->setTeamID("301");
        navigation->pushViewController(screen, false);
        ui::processEvents();
        return screen;
    }

    backend::Server devServer;
    // Becomes null once the screen is deleted after being popped, so it never points at a
    // destroyed screen.
    QPointer<QRCodeViewController> screen;
};

TEST_F(QRCodeViewControllerTest, TheCodeHoldsTheLinkAndIsSavedToTheAlbum) {
    backend->onApi("QRcode/generate",
                   [this](const Request& request) { return devServer.answer(request); });
    openScreen();
    EXPECT_EQ(screen->customNavBar()->titleLabel()->text(), "二维码");
    ASSERT_TRUE(ui::waitUntil([&] { return !screen->codeImg()->pixmap().isNull(); }));
    const Request sent = backend->apiRequests("QRcode/generate").value(0);
    // Read fully decoded, the sent `url` equals the link with its own escapes intact. This means
    // the link was encoded once more for the query rather than unescaped or cut at "&" or "#".
    EXPECT_EQ(sent.query.queryItemValue("url", QUrl::FullyDecoded), kQrLink);
    EXPECT_EQ(sent.query.queryItemValue("w"), "240");
    // The server draws the code 240 wide as asked, and the view scales it into its 210-point
    // square.
    EXPECT_EQ(screen->codeImg()->pixmap().width(), 240);
    EXPECT_EQ(decode(screen->codeImg()->pixmap().toImage()), kQrLink);
    EXPECT_EQ(screen->codeImg()->size(), QSize(210, 210));
    // Centred both ways on the 375 x 667 screen.
    EXPECT_EQ(ui::frameInWindow(screen->codeImg()), QRect(82, 228, 210, 210));
    // A QRect's `bottom()` is its last row, so `bottom() + 1` is the first row under the code, and
    // the button starts 30 below that.
    EXPECT_EQ(ui::frameInWindow(screen->saveButton()).top(),
              ui::frameInWindow(screen->codeImg()).bottom() + 1 + 30);

    tapInWindow(screen->saveButton());
    EXPECT_TRUE(ui::waitUntil([] { return ui::toasts().contains("保存图片成功"); }));
    // Exactly one picture in the album shows a single tap saved once.
    ASSERT_EQ(PhotoAlbum::pictures().size(), 1);
    EXPECT_EQ(decode(QImage(PhotoAlbum::pictures().first())), kQrLink);
}

TEST_F(QRCodeViewControllerTest, SavingBeforeTheCodeArrivesOrAFailedSaveSaysSo) {
    // `noAnswer` leaves the request unanswered, so the image never loads and saving must report
    // that instead.
    Response late = Response::envelope(0);
    late.noAnswer = true;
    backend->reply("QRcode/generate", late);
    openScreen();
    tapInWindow(screen->saveButton());
    EXPECT_TRUE(ui::waitUntil([] { return ui::toasts().contains("图片尚未加载"); }));
    EXPECT_TRUE(PhotoAlbum::pictures().isEmpty());
    // Popped so the second open starts a new screen that receives the forwarded answer.
    navigation->popViewController(false);

    backend->onApi("QRcode/generate",
                   [this](const Request& request) { return devServer.answer(request); });
    // The replaced writer reports failure through its completion, so the save path reaches its
    // failure toast.
    PhotoAlbum::setWriterForTesting(
        [](const QImage&, PhotoAlbum::Completion completion) { completion(false); });
    openScreen();
    ASSERT_TRUE(ui::waitUntil([&] { return !screen->codeImg()->pixmap().isNull(); }));
    tapInWindow(screen->saveButton());
    EXPECT_TRUE(ui::waitUntil([] { return ui::toasts().contains("保存图片失败"); }));
}
