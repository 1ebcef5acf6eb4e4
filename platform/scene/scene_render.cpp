#include "platform/scene/scene_render.h"

#include "platform/scene/scene_flags.h"

#include <GL/gl.h>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>
#include <cmath>
#include <memory>
#include <numbers>
#include <unordered_map>

namespace platform::scene {

namespace {

QSurfaceFormat CompatibilityFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    return format;
}

// A context made current on an offscreen surface, released when it goes.
struct GlSession {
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
        if (!context.create() || !context.makeCurrent(&surface)) {
            error = "no OpenGL context can be made";
            return false;
        }
        if (context.isOpenGLES()) {
            error = "only OpenGL ES is available, not desktop OpenGL";
            context.doneCurrent();
            return false;
        }
        return true;
    }
    ~GlSession() {
        if (QOpenGLContext::currentContext() == &context)
            context.doneCurrent();
    }
};

void LoadProjection(const Scene::Camera& camera, int width, int height) {
    const double aspect = static_cast<double>(width) / height;
    const double top = camera.nearPlane * std::tan(camera.viewAngle * std::numbers::pi / 360);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-top * aspect, top * aspect, -top, top, camera.nearPlane, camera.farPlane);
}

// The viewing matrix of eye, direction and up, as a look-at builds it.
Mat4 ViewMatrix(const Scene::Camera& camera) {
    auto normalised = [](Vec3 v) {
        const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        return l > 0 ? Vec3{v.x / l, v.y / l, v.z / l} : Vec3{0, 0, -1};
    };
    auto cross = [](Vec3 a, Vec3 b) {
        return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    const Vec3 f = normalised(camera.direction);
    Vec3 s = cross(f, normalised(camera.up));
    if (s.x == 0 && s.y == 0 && s.z == 0)
        s = cross(f, Vec3{0, 0, 1}); // looking along up: any side will do
    s = normalised(s);
    const Vec3 u = cross(s, f);
    const Vec3 e = camera.eye;
    Mat4 m = Identity();
    m[0] = s.x, m[4] = s.y, m[8] = s.z;
    m[1] = u.x, m[5] = u.y, m[9] = u.z;
    m[2] = -f.x, m[6] = -f.y, m[10] = -f.z;
    m[12] = -(s.x * e.x + s.y * e.y + s.z * e.z);
    m[13] = -(u.x * e.x + u.y * e.y + u.z * e.z);
    m[14] = f.x * e.x + f.y * e.y + f.z * e.z;
    return m;
}

void SetUpLightAndFog(const Scene& scene, const Mat4& view) {
    const Scene::Light& light = scene.GetLight();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_NORMALIZE);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view.data());
    // A directional light: w = 0, pointing towards where the light comes from.
    const GLfloat position[4] = {-light.direction.x, -light.direction.y, -light.direction.z, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    const GLfloat diffuse[4] = {light.colour[0], light.colour[1], light.colour[2], 1};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    const GLfloat ambient[4] = {light.ambient, light.ambient, light.ambient, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    const GLfloat none[4] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT0, GL_AMBIENT, none);
    const Scene::Fog& fog = scene.GetFog();
    if (fog.on) {
        glEnable(GL_FOG);
        glFogi(GL_FOG_MODE, GL_LINEAR);
        const GLfloat colour[4] = {fog.colour[0], fog.colour[1], fog.colour[2], 1};
        glFogfv(GL_FOG_COLOR, colour);
        glFogf(GL_FOG_START, fog.start);
        glFogf(GL_FOG_END, fog.end);
    } else {
        glDisable(GL_FOG);
    }
}

GLuint UploadTexture(const Texture& texture) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    const GLint wrap = texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    const GLint filter = texture.linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.rgba.data());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    return name;
}

// Sets the drawing state of a mode node; false for any other node.
bool ApplyMode(const Node& node) {
    const auto mode = static_cast<GLenum>(node.values[0]);
    switch (node.kind) {
    case NodeKind::FaceMode:
        if (mode == GL_FRONT) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        } else {
            glDisable(GL_CULL_FACE);
        }
        return true;
    case NodeKind::DrawMode:
        if (mode == GL_POINT || mode == GL_LINE || mode == GL_FILL)
            glPolygonMode(GL_FRONT_AND_BACK, mode);
        return true;
    case NodeKind::ShadeMode:
        glShadeModel(mode == GL_FLAT ? GL_FLAT : GL_SMOOTH);
        return true;
    default:
        return false;
    }
}

void DrawScene(const Scene& scene, const Mat4& view) {
    std::unordered_map<uint32_t, GLuint> uploaded;
    for (const VisitedNode& visit : scene.Walk()) {
        const Node& node = *visit.node;
        glMatrixMode(GL_MODELVIEW);
        const Mat4 modelView = Multiply(view, visit.transform);
        glLoadMatrixf(modelView.data());
        if (node.kind == NodeKind::User) {
            if (node.userDraw)
                node.userDraw();
            continue;
        }
        if (ApplyMode(node))
            continue;
        const Mesh mesh = Tessellate(node);
        if (mesh.positions.empty())
            continue;
        const Texture* texture = scene.FindTexture(node.texture);
        const bool textured = texture && mesh.texCoords.size() == 2 * mesh.positions.size();
        if (textured) {
            auto it = uploaded.find(node.texture);
            if (it == uploaded.end())
                it = uploaded.emplace(node.texture, UploadTexture(*texture)).first;
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, it->second);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, node.flags == kFlagTwoSided ? GL_TRUE : GL_FALSE);
        // A translucent colour blends what follows over what lies behind it.
        if (visit.colour[3] < 1) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        glColor4f(visit.colour[0], visit.colour[1], visit.colour[2], visit.colour[3]);
        if (mesh.lines)
            glDisable(GL_LIGHTING); // a line has no surface to light
        glBegin(mesh.lines ? GL_LINES : GL_TRIANGLES);
        for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
            if (!mesh.colours.empty())
                glColor3f(mesh.colours[i][0], mesh.colours[i][1], mesh.colours[i][2]);
            if (textured)
                glTexCoord2f(mesh.texCoords[2 * i], mesh.texCoords[2 * i + 1]);
            glNormal3f(mesh.normals[i].x, mesh.normals[i].y, mesh.normals[i].z);
            glVertex3f(mesh.positions[i].x, mesh.positions[i].y, mesh.positions[i].z);
        }
        glEnd();
        if (mesh.lines)
            glEnable(GL_LIGHTING);
    }
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    for (const auto& [id, name] : uploaded)
        glDeleteTextures(1, &name);
}

// The selectable node that reports a hit on this node: itself or its nearest selectable group.
NodeHandle SelectableOwner(const Scene& scene, const Node& node) {
    for (const Node* at = &node; at; at = at->parent ? scene.Find(at->parent) : nullptr)
        if (at->selectable)
            return at->handle;
    return 0;
}

// Every geometry node flat in the 24-bit colour of its selectable owner (black: none), so the
// pixel under a point names what is seen there.
void DrawIds(const Scene& scene, const Mat4& view) {
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DITHER);
    glShadeModel(GL_FLAT);
    for (const VisitedNode& visit : scene.Walk()) {
        const Mesh mesh = Tessellate(*visit.node);
        if (mesh.positions.empty())
            continue;
        const NodeHandle id = SelectableOwner(scene, *visit.node);
        glMatrixMode(GL_MODELVIEW);
        const Mat4 modelView = Multiply(view, visit.transform);
        glLoadMatrixf(modelView.data());
        glColor3ub(static_cast<GLubyte>(id & 0xFF), static_cast<GLubyte>((id >> 8) & 0xFF),
                   static_cast<GLubyte>((id >> 16) & 0xFF));
        glBegin(mesh.lines ? GL_LINES : GL_TRIANGLES);
        for (const Vec3& p : mesh.positions)
            glVertex3f(p.x, p.y, p.z);
        glEnd();
    }
}

} // namespace

struct OffscreenRenderer::Session : GlSession {
    std::unique_ptr<QOpenGLFramebufferObject> target;
};

OffscreenRenderer::OffscreenRenderer() = default;

OffscreenRenderer::~OffscreenRenderer() {
    if (m_session && m_session->context.makeCurrent(&m_session->surface))
        m_session->target.reset(); // the framebuffer goes while its context is current
}

bool OffscreenRenderer::Start(std::string& error) {
    auto session = std::make_unique<Session>();
    if (!session->Start(error))
        return false;
    m_session = std::move(session);
    return true;
}

bool OffscreenRenderer::BeginFrame(const Scene& scene, int width, int height, std::string& error) {
    if (width < 1 || height < 1 || width > kMaxRenderSide || height > kMaxRenderSide) {
        error = "picture size " + std::to_string(width) + "x" + std::to_string(height) + " is not usable";
        return false;
    }
    if (!m_session || !m_session->context.makeCurrent(&m_session->surface)) {
        error = "no OpenGL context is current";
        return false;
    }
    std::unique_ptr<QOpenGLFramebufferObject>& target = m_session->target;
    if (!target || target->size() != QSize(width, height)) {
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::Depth);
        target = std::make_unique<QOpenGLFramebufferObject>(width, height, format);
    }
    if (!target->isValid() || !target->bind()) {
        error = "no framebuffer of " + std::to_string(width) + "x" + std::to_string(height) + " can be made";
        target.reset();
        return false;
    }
    glViewport(0, 0, width, height);
    const std::array<float, 3>& background = scene.GetBackground();
    glClearColor(background[0], background[1], background[2], 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DITHER);
    glShadeModel(GL_SMOOTH);
    LoadProjection(scene.GetCamera(), width, height);
    return true;
}

std::optional<QImage> OffscreenRenderer::Render(const Scene& scene, int width, int height,
                                                std::string& error) {
    if (!BeginFrame(scene, width, height, error))
        return std::nullopt;
    const Mat4 view = ViewMatrix(scene.GetCamera());
    SetUpLightAndFog(scene, view);
    DrawScene(scene, view);
    glFinish();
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
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    if (!BeginFrame(scene, width, height, error))
        return 0;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawIds(scene, ViewMatrix(scene.GetCamera()));
    glFinish();
    GLubyte pixel[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel); // GL counts rows from the bottom
    m_session->target->release();
    const NodeHandle id = pixel[0] | (pixel[1] << 8) | (pixel[2] << 16);
    // A colour that names no selectable node (a driver's blending at an edge) is no hit.
    const Node* node = scene.Find(id);
    return node && node->selectable ? id : 0;
}

bool CanCreateGlContext(std::string& reason) {
    GlSession session;
    return session.Start(reason);
}

// ---- placed objects ----
int MaxTextureSize(int fallback) {
    static int asked = 0; // 0: not asked yet; -1: no context
    if (asked == 0) {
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
