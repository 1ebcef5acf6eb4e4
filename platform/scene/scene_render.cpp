/*
 * Draws scenes off screen with desktop OpenGL and returns a QImage, or the handle of the node at a
 * picture point. Start comes first and builds a session of surface, context and drawer that later
 * frames reuse. Render and Pick both pass through BeginFrame, which checks the size, makes the
 * context current and binds a matching framebuffer; they then draw, wait for OpenGL and read
 * pixels back. Failures come back as an empty result or 0 with a reason in error. The free
 * functions create short-lived sessions of their own.
 */
#include "platform/scene/scene_render.h"

#include "platform/scene/scene_draw.h"

#include <GL/gl.h>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>
#include <memory>

namespace platform::scene {

// Surface and context both take this format, because a context can only be made current on a
// surface with a compatible one.
QSurfaceFormat CompatibilityFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    return format;
}

namespace {

// A context made current on an offscreen surface, released when it goes.
struct GlSession {
    // Declared before the context so that it is destroyed after it: members go in reverse order.
    QOffscreenSurface surface;
    QOpenGLContext context;

    bool Start(std::string& error) {
        surface.setFormat(CompatibilityFormat());
        surface.create();
        if (!surface.isValid()) {
            error = "no offscreen surface can be made (no display?)";
            return false;
        }
        context.setFormat(CompatibilityFormat());
        // Short-circuiting matters: makeCurrent is tried only on a context that was created.
        if (!context.create() || !context.makeCurrent(&surface)) {
            error = "no OpenGL context can be made";
            return false;
        }
        // The format is only a request, so the context actually obtained has to be checked.
        if (context.isOpenGLES()) {
            error = "only OpenGL ES is available, not desktop OpenGL";
            context.doneCurrent();
            return false;
        }
        return true;
    }
    ~GlSession() {
        // Another context may have become current since; only this one is released.
        if (QOpenGLContext::currentContext() == &context)
            context.doneCurrent();
    }
};

} // namespace

// The target and drawer belong to the derived part and are destroyed before the context and
// surface in the base.
struct OffscreenRenderer::Session : GlSession {
    std::unique_ptr<QOpenGLFramebufferObject> target;
    SceneDrawer drawer;
};

// Defined here because the unique_ptr member needs the complete Session type, which the header
// only declares.
OffscreenRenderer::OffscreenRenderer() = default;

OffscreenRenderer::~OffscreenRenderer() {
    if (m_session && m_session->context.makeCurrent(&m_session->surface)) {
        // The framebuffer and the drawer's buffers go while their context is current.
        m_session->drawer.Release();
        m_session->target.reset();
    }
}

bool OffscreenRenderer::Start(std::string& error) {
    // Built in a local first, so a failed start leaves m_session as it was.
    auto session = std::make_unique<Session>();
    if (!session->Start(error))
        return false;
    m_session = std::move(session);
    return true;
}

bool OffscreenRenderer::BeginFrame(int width, int height, std::string& error) {
    if (width < 1 || height < 1 || width > kMaxRenderSide || height > kMaxRenderSide) {
        error = "picture size " + std::to_string(width) + "x" + std::to_string(height) + " is not usable";
        return false;
    }
    // Repeated for each frame, as other code on this thread may have made its own context current
    // in between.
    if (!m_session || !m_session->context.makeCurrent(&m_session->surface)) {
        error = "no OpenGL context is current";
        return false;
    }
    std::unique_ptr<QOpenGLFramebufferObject>& target = m_session->target;
    // Frames of the same size share one framebuffer; a new size replaces it.
    if (!target || target->size() != QSize(width, height)) {
        QOpenGLFramebufferObjectFormat format;
        // A framebuffer object has no depth buffer unless asked, and without one near surfaces
        // would not hide far ones.
        format.setAttachment(QOpenGLFramebufferObject::Depth);
        target = std::make_unique<QOpenGLFramebufferObject>(width, height, format);
    }
    if (!target->isValid() || !target->bind()) {
        error = "no framebuffer of " + std::to_string(width) + "x" + std::to_string(height) + " can be made";
        // Dropped so that the next frame tries a new one instead of reusing the failed one.
        target.reset();
        return false;
    }
    return true;
}

std::optional<QImage> OffscreenRenderer::Render(const Scene& scene, int width, int height,
                                                std::string& error) {
    if (!BeginFrame(width, height, error))
        return std::nullopt;
    m_session->drawer.Draw(scene, width, height);
    glFinish();
    // RGB32 has no alpha, so blending left in the framebuffer's alpha cannot make the picture
    // transparent.
    QImage image = m_session->target->toImage().convertToFormat(QImage::Format_RGB32);
    m_session->target->release();
    if (image.isNull()) {
        error = "the picture could not be read back";
        return std::nullopt;
    }
    return image;
}

NodeHandle OffscreenRenderer::Pick(const Scene& scene, int width, int height, int x, int y,
                                   std::string& error) {
    // A point outside is an ordinary miss: it returns before any drawing and leaves error
    // untouched.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    if (!BeginFrame(width, height, error))
        return 0;
    // Draws handles as colours instead of the visible picture, so one pixel is enough to identify
    // a node.
    m_session->drawer.DrawIds(scene, width, height);
    glFinish();
    GLubyte pixel[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel); // GL counts rows from the bottom
    m_session->target->release();
    // Red holds the lowest byte: a pixel of 44, 1, 0 gives 44 + 256 = 300. Three channels carry 24
    // bits of handle.
    const NodeHandle id = pixel[0] | (pixel[1] << 8) | (pixel[2] << 16);
    // A colour that names no selectable node (a driver's blending at an edge) is no hit.
    const Node* node = scene.Find(id);
    return node && node->selectable ? id : 0;
}

SceneDrawer::Counts OffscreenRenderer::DrawCounts() const {
    return m_session ? m_session->drawer.GetCounts() : SceneDrawer::Counts{};
}

void OffscreenRenderer::SetBuildProgress(SceneDrawer::BuildProgress progress) {
    // The drawer lives in the session, so a callback given before Start is dropped.
    if (m_session)
        m_session->drawer.SetBuildProgress(std::move(progress));
}

bool CanCreateGlContext(std::string& reason) {
    GlSession session;
    return session.Start(reason);
}

// ---- placed objects ----
int MaxTextureSize(int fallback) {
    static int asked = 0; // 0: not asked yet; -1: no context
    if (asked == 0) {
        // Set before trying, so a failure is remembered and later calls return their fallback
        // without making another context.
        asked = -1;
        std::string reason;
        if (QGuiApplication::instance()) {
            GlSession session;
            if (session.Start(reason)) {
                GLint side = 0;
                glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
                if (side > 0)
                    asked = side;
            }
        }
    }
    return asked > 0 ? asked : fallback;
}

std::optional<QImage> RenderSceneToImage(const Scene& scene, int width, int height, std::string& error) {
    // Checked before Start, so an unusable size costs no context.
    if (width < 1 || height < 1 || width > kMaxRenderSide || height > kMaxRenderSide) {
        error = "picture size " + std::to_string(width) + "x" + std::to_string(height) + " is not usable";
        return std::nullopt;
    }
    OffscreenRenderer renderer;
    if (!renderer.Start(error))
        return std::nullopt;
    return renderer.Render(scene, width, height, error);
}

} // namespace platform::scene
