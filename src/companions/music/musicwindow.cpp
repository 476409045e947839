#include "companions/music/musicwindow.h"

#include "companions/music/musicfolder.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPushButton>
#include <QSlider>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

void PrepareMediaBackend()
{
    // Qt 6.4 on Debian picks GStreamer, which crashes when its base plugins are not installed; the FFmpeg
    // backend needs nothing beyond Qt Multimedia itself.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    // That backend (Qt 6.4's libffmpegmediaplugin) writes ">>>> listing codecs" with a plain qDebug when
    // it starts; the player has no debug output of its own that this would hide. QT_LOGGING_RULES still
    // brings it back for whoever wants it.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
}

bool AudioOutputAvailable()
{
    return !QMediaDevices::audioOutputs().isEmpty() && !QMediaDevices::defaultAudioOutput().isNull();
}

MusicWindow::~MusicWindow()
{
    m_player->stop();
    m_player->setSourceDevice(nullptr);
}

MusicWindow::MusicWindow(const QString &folder, QWidget *parent)
    : QWidget(parent), m_folder(folder), m_list(new QListWidget(this)), m_nowPlaying(new QLabel(this)),
      m_playPause(new QPushButton(this)), m_volume(new QSlider(Qt::Horizontal, this)),
      m_player(new QMediaPlayer(this)), m_output(new QAudioOutput(this))
{
    setWindowTitle(tr("桌宠音乐"));
    m_list->setObjectName(QStringLiteral("列表_曲目"));
    m_nowPlaying->setObjectName(QStringLiteral("标签_正在播放"));
    m_playPause->setObjectName(QStringLiteral("按钮_播放"));
    m_volume->setObjectName(QStringLiteral("滑块_音量"));

    m_list->addItems(AudioFiles(folder));
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    auto *previousButton = new QPushButton(tr("上一首"), this);
    auto *nextButton = new QPushButton(tr("下一首"), this);
    previousButton->setObjectName(QStringLiteral("按钮_上一首"));
    nextButton->setObjectName(QStringLiteral("按钮_下一首"));
    m_volume->setRange(0, 100);
    m_volume->setValue(50);
    // The default device is known only once the sound server's device list has been read; asked for here,
    // it is read at once, otherwise the first song would play into no device at all.
    m_output->setDevice(QMediaDevices::defaultAudioOutput());
    m_output->setVolume(0.5f);
    m_player->setAudioOutput(m_output);
    auto *devices = new QMediaDevices(this);
    connect(devices, &QMediaDevices::audioOutputsChanged, this, [this] {
        m_output->setDevice(QMediaDevices::defaultAudioOutput());
        if (!AudioOutputAvailable())
            m_player->stop(); // nothing to play into any more
        updateCaptions();
    });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(previousButton);
    buttons->addWidget(m_playPause);
    buttons->addWidget(nextButton);
    auto *volumeRow = new QHBoxLayout;
    volumeRow->addWidget(new QLabel(tr("音量"), this));
    volumeRow->addWidget(m_volume);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(m_nowPlaying);
    layout->addLayout(buttons);
    layout->addLayout(volumeRow);
    resize(360, 420);

    connect(m_playPause, &QPushButton::clicked, this, [this] {
        if (m_player->playbackState() == QMediaPlayer::PlayingState)
            pause();
        else
            play();
    });
    connect(previousButton, &QPushButton::clicked, this, &MusicWindow::previous);
    connect(nextButton, &QPushButton::clicked, this, &MusicWindow::next);
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { playRow(m_list->row(item)); });
    connect(m_volume, &QSlider::valueChanged, this, [this](int value) { m_output->setVolume(value / 100.0f); });
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, &MusicWindow::updateCaptions);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia && m_list->count() > 1)
            next();
        else if (status == QMediaPlayer::InvalidMedia)
            updateCaptions();
    });
    updateCaptions();
}

void MusicWindow::play()
{
    if (!AudioOutputAvailable()) {
        updateCaptions();
        return;
    }
    const int row = m_list->currentRow() >= 0 ? m_list->currentRow() : 0;
    if (row == m_playingRow && m_player->playbackState() == QMediaPlayer::PausedState)
        m_player->play();
    else
        playRow(row);
}

void MusicWindow::pause()
{
    m_player->pause();
}

void MusicWindow::next()
{
    if (m_list->count() > 0)
        playRow((std::max(m_playingRow, m_list->currentRow()) + 1) % m_list->count());
}

void MusicWindow::previous()
{
    if (m_list->count() > 0)
        playRow((std::max(m_playingRow, m_list->currentRow()) - 1 + m_list->count()) % m_list->count());
}

void MusicWindow::playRow(int row)
{
    if (row < 0 || row >= m_list->count())
        return;
    m_list->setCurrentRow(row);
    // Without an output, Qt 6.4's FFmpeg backend fails to open its audio sink and its render thread then
    // writes through the null device it got back: the player would crash. It says why it is silent instead.
    if (!AudioOutputAvailable()) {
        m_player->stop();
        updateCaptions();
        return;
    }
    m_playingRow = row;
    // The file is opened here and handed over as a stream: Qt 6.4's FFmpeg backend cannot open a file
    // whose path has characters outside ASCII, such as the "音乐" folder itself.
    const QString path = m_folder + QLatin1Char('/') + m_list->item(row)->text();
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        m_player->stop();
        updateCaptions();
        return;
    }
    m_player->setSourceDevice(file.get(), QUrl::fromLocalFile(path));
    m_file = std::move(file); // the previous track's file is closed only once the player has let go of it
    m_player->play();
    updateCaptions();
}

void MusicWindow::updateCaptions()
{
    const bool playing = m_player->playbackState() == QMediaPlayer::PlayingState;
    m_playPause->setText(playing ? tr("暂停") : tr("播放"));
    m_playPause->setEnabled(m_list->count() > 0);
    if (m_list->count() == 0)
        m_nowPlaying->setText(tr("音乐文件夹里还没有歌曲"));
    else if (!AudioOutputAvailable())
        m_nowPlaying->setText(tr("没有可用的音频输出,无法播放"));
    else if (m_playingRow < 0 || m_player->playbackState() == QMediaPlayer::StoppedState)
        m_nowPlaying->setText(tr("未在播放"));
    else
        m_nowPlaying->setText((playing ? tr("正在播放: ") : tr("已暂停: ")) +
                              m_list->item(m_playingRow)->text());
}
