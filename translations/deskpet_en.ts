<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>ClockWidget</name>
    <message>
        <source>温度:</source>
        <translation>Temp:</translation>
    </message>
    <message>
        <source>湿度:</source>
        <translation>Humid.:</translation>
    </message>
    <message>
        <source>天气:</source>
        <translation>Sky:</translation>
    </message>
    <message>
        <source>降雨:</source>
        <translation>Rain:</translation>
    </message>
    <message>
        <source>风向:</source>
        <translation>Wind:</translation>
    </message>
    <message>
        <source>查看更多&gt;&gt;</source>
        <translation>More &gt;&gt;</translation>
    </message>
    <message>
        <source>%1度</source>
        <translation>%1 °C</translation>
    </message>
</context>
<context>
    <name>CompanionWiring</name>
    <message>
        <source>音乐插件出错了!</source>
        <translation>The music player could not be started!</translation>
    </message>
</context>
<context>
    <name>CustomiseWindow</name>
    <message>
        <source>空闲(可代替)</source>
        <translation>Idle (opt.)</translation>
    </message>
    <message>
        <source>跳舞(可代替)</source>
        <translation>Dance (opt.)</translation>
    </message>
    <message>
        <source>左走</source>
        <translation>Walk left</translation>
    </message>
    <message>
        <source>右走</source>
        <translation>Walk right</translation>
    </message>
    <message>
        <source>睡觉(可代替)</source>
        <translation>Sleep (opt.)</translation>
    </message>
    <message>
        <source>飞天</source>
        <translation>Fly</translation>
    </message>
    <message>
        <source>被拖动</source>
        <translation>Dragged</translation>
    </message>
    <message>
        <source>吃饭</source>
        <translation>Eat</translation>
    </message>
    <message>
        <source>爬墙右</source>
        <translation>Climb (right)</translation>
    </message>
    <message>
        <source>坐(可代替)</source>
        <translation>Sit (opt.)</translation>
    </message>
    <message>
        <source>挖矿(可代替)</source>
        <translation>Dig (opt.)</translation>
    </message>
    <message>
        <source>个性化桌宠</source>
        <translation>Customise the pet</translation>
    </message>
    <message>
        <source>角色DIY</source>
        <translation>Your pet</translation>
    </message>
    <message>
        <source>(180px 宽180px)</source>
        <translation>(180 × 180 px)</translation>
    </message>
    <message>
        <source>使用自带澄禾</source>
        <translation>Built-in</translation>
    </message>
    <message>
        <source>使用自定义角色</source>
        <translation>Your own</translation>
    </message>
    <message>
        <source>更新角色</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>退出桌宠</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>%1 太大了,不会是桌宠的图片,没有放进去</source>
        <translation>%1 is too large to be a picture of the pet; it was not added.</translation>
    </message>
    <message>
        <source>%1 放进去了,但它宽或高超过 %2 像素,桌宠显示不了</source>
        <translation>%1 was added, but it is wider or taller than %2 pixels: the pet cannot show it.</translation>
    </message>
    <message>
        <source>设置自定义角色成功!</source>
        <translation>Your own character is set!</translation>
    </message>
    <message>
        <source>设置官方角色成功!</source>
        <translation>The built-in character is set!</translation>
    </message>
    <message>
        <source>请重启软件查看效果</source>
        <translation>Restart the program to see the change.</translation>
    </message>
    <message>
        <source>自定义角色缺少图片</source>
        <translation>Pictures missing</translation>
    </message>
    <message>
        <source>自定义角色缺少这些动作的图片,桌宠做这些动作时什么都不显示:</source>
        <translation>Your own character has no picture for these actions; while the pet does one of them, nothing of her shows:</translation>
    </message>
    <message>
        <source>仍然使用</source>
        <translation>Use it anyway</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Diary</name>
    <message>
        <source>待续.........</source>
        <translation>To be continued.........</translation>
    </message>
    <message>
        <source>这是第%1条日常,但是作者还没想好文案,先放着,会写日常交互文案的可以私信我,么么叽</source>
        <translation>This is everyday note no. %1, but its author has not found the words yet, so it waits here. If you can write everyday scenes, send me a message. Mwah!</translation>
    </message>
    <message>
        <source>这是第%1条日常</source>
        <translation>Everyday note no. %1</translation>
    </message>
</context>
<context>
    <name>DiaryFrame</name>
    <message>
        <source>关闭日记</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>日常</source>
        <translation>Daily</translation>
    </message>
    <message>
        <source>主线</source>
        <translation>Story</translation>
    </message>
</context>
<context>
    <name>FileProblemNotice</name>
    <message>
        <source>它不是一个普通的文件</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>它大得不像是我的文件</source>
        <translation>it is far too large to be one of my files</translation>
    </message>
    <message>
        <source>里面的内容不是它该有的样子</source>
        <translation>its contents are not what they should be</translation>
    </message>
    <message>
        <source>我没有读它的权限</source>
        <translation>I am not allowed to read it</translation>
    </message>
    <message>
        <source>%1 是只读的。我照着它来,但这次不会写它:这次的改动到我退出时就没了。</source>
        <translation>%1 is read-only. I follow it, but I will not write to it: changes made now last only until I exit.</translation>
    </message>
    <message>
        <source>%1 没能写进去:磁盘满了。这次的改动没有保存下来。</source>
        <translation>%1 could not be written: the disk is full. This change was not saved.</translation>
    </message>
    <message>
        <source>%1 没能写进去:我没有写它的权限。这次的改动没有保存下来。</source>
        <translation>%1 could not be written: I am not allowed to write to it. This change was not saved.</translation>
    </message>
    <message>
        <source>%1 没能写进去:写的时候出了错。这次的改动没有保存下来。</source>
        <translation>%1 could not be written: something went wrong while writing. This change was not saved.</translation>
    </message>
    <message>
        <source>%1 我读不了:%2。我没有覆盖它,而是原样挪到了 %3,换了一份新的。</source>
        <translation>I cannot read %1: %2. I did not write over it: I moved it, untouched, to %3 and started a new one.</translation>
    </message>
    <message>
        <source>%1 我读不了:%2,也没法把它挪开。我一点也没动它;这次先用默认的在内存里过,不会写这个文件。</source>
        <translation>I cannot read %1: %2, and I cannot move it aside either. I left it exactly as it is; this time I run on defaults kept in memory and will not write that file.</translation>
    </message>
    <message>
        <source>我的文件出了点状况</source>
        <translation>Something is wrong with one of my files</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>桌宠帮助</source>
        <translation>Pet help</translation>
    </message>
    <message>
        <source>打不开这个链接:%1</source>
        <translation>This link cannot be opened: %1</translation>
    </message>
</context>
<context>
    <name>MusicWindow</name>
    <message>
        <source>桌宠音乐</source>
        <translation>Pet music</translation>
    </message>
    <message>
        <source>上一首</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>下一首</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>音量</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>播放</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>音乐文件夹里还没有歌曲</source>
        <translation>No songs in the music folder yet</translation>
    </message>
    <message>
        <source>没有可用的音频输出,无法播放</source>
        <translation>No sound output available: nothing can be played</translation>
    </message>
    <message>
        <source>未在播放</source>
        <translation>Not playing</translation>
    </message>
    <message>
        <source>正在播放: </source>
        <translation>Playing: </translation>
    </message>
    <message>
        <source>已暂停: </source>
        <translation>Paused: </translation>
    </message>
</context>
<context>
    <name>PetLines</name>
    <message>
        <source>我要睡觉了,吃饭喊我</source>
        <translation>I&apos;m going to sleep. Wake me when there&apos;s food.</translation>
    </message>
    <message>
        <source>好饿,我已经饿昏了<byte value="xd"/>
假的我装的....</source>
        <translation>So hungry, I&apos;m fainting...<byte value="xd"/>
just kidding, I&apos;m faking it....</translation>
    </message>
    <message>
        <source>我要饿死啦,有没有人呐</source>
        <translation>I&apos;m starving! Is anybody there?</translation>
    </message>
    <message>
        <source>我需要找点吃的</source>
        <translation>I need to find something to eat.</translation>
    </message>
    <message>
        <source>好想吃点什么</source>
        <translation>I could really use a snack.</translation>
    </message>
    <message>
        <source>你好!我在浏览器里打开了说明书,
20 秒后我就来。</source>
        <translation>Hello! I&apos;ve opened my help page in your browser.
I&apos;ll be here in 20 seconds.</translation>
    </message>
    <message>
        <source>你好!浏览器打不开,说明书在我自己的窗口里,
20 秒后我就来。</source>
        <translation>Hello! No browser would open, so my help
page is in a window of my own. I&apos;ll be
here in 20 seconds.</translation>
    </message>
</context>
<context>
    <name>SettingsPanel</name>
    <message>
        <source>桌宠设置</source>
        <translation>Pet settings</translation>
    </message>
    <message>
        <source>澄禾若岚</source>
        <translation>澄禾若岚</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>日记</source>
        <translation>Diary</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Setup</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>英文名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>饥饿值</source>
        <translation>Satiety</translation>
    </message>
    <message>
        <source>心情值</source>
        <translation>Mood</translation>
    </message>
    <message>
        <source>速度值</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>音乐</source>
        <translation>Music</translation>
    </message>
    <message>
        <source>整点报时</source>
        <translation>Chime</translation>
    </message>
    <message>
        <source>总在最前</source>
        <translation>On top</translation>
    </message>
    <message>
        <source>开机自启</source>
        <translation>Autostart</translation>
    </message>
    <message>
        <source>饥饿模式</source>
        <translation>Hunger</translation>
    </message>
    <message>
        <source>惩罚模式</source>
        <translation>Punishment</translation>
    </message>
    <message>
        <source>强制删除</source>
        <translation>Skip trash</translation>
    </message>
    <message>
        <source>桌宠守护</source>
        <translation>Guard</translation>
    </message>
    <message>
        <source>桌宠DIY</source>
        <translation>Customise</translation>
    </message>
    <message>
        <source>退出桌宠</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>人物大小:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>地平线:</source>
        <translation>Ground:</translation>
    </message>
    <message>
        <source>分身+1</source>
        <translation>Add a clone</translation>
    </message>
    <message>
        <source>清除分身</source>
        <translation>Clear clones</translation>
    </message>
    <message>
        <source>更改数据</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>开发名单</source>
        <translation>Credits</translation>
    </message>
    <message>
        <source>程序:</source>
        <translation>Code:</translation>
    </message>
    <message>
        <source>角色:</source>
        <translation>Art:</translation>
    </message>
    <message>
        <source>故事:</source>
        <translation>Story:</translation>
    </message>
    <message>
        <source>QPainter 画笔</source>
        <translation>QPainter brushes</translation>
    </message>
    <message>
        <source>虚拟宠物</source>
        <translation>Virtual pets</translation>
    </message>
    <message>
        <source>大股东:243位</source>
        <translation>Patrons: 243</translation>
    </message>
    <message>
        <source>小股东:2.3W</source>
        <translation>Backers: 23k</translation>
    </message>
    <message>
        <source>谢谢以上参与的人员</source>
        <translation>Thanks to everyone above</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>友情提醒:</source>
        <translation>A friendly reminder</translation>
    </message>
    <message>
        <source>已经有一个桌宠了哦,请勿重复运行</source>
        <translation>A desktop pet is already running; there is no need to start another one.</translation>
    </message>
</context>
<context>
    <name>Story</name>
    <message>
        <source>今天我在你的屏幕上醒来了。我叫澄禾若岚,你也可以叫我Tavi。头顶这棵小芽是我从家乡带来的,它说这里的光有点蓝,但是很暖和。</source>
        <translation>Today I woke up on your screen. My name is 澄禾若岚, but you can call me Tavi. The little sprout on my head came with me from home; it says the light here is a bit blue, but very warm.</translation>
    </message>
    <message>
        <source>我沿着任务栏走了一圈,像走在一条长长的堤岸上。右边有一只粉色的碗,它一见我就晃了晃,好像在说:欢迎,饿了就来找我。</source>
        <translation>I walked once along the taskbar, as if along a long embankment. On the right there is a pink bowl; it wobbled as soon as it saw me, as if to say: welcome, come to me when you are hungry.</translation>
    </message>
    <message>
        <source>我试着在桌面上跳了一支舞,黄裙子转成了一朵向日葵。窗口们都没有鼓掌,不过我听见风扇轻轻哼了一声,就当是掌声吧。</source>
        <translation>I tried a dance on the desktop, and my yellow skirt spun into a sunflower. None of the windows clapped, but I heard the fan hum softly, so I will count that as applause.</translation>
    </message>
    <message>
        <source>今天我学会了爬墙。屏幕的右边缘又高又滑,我抓着像素一格一格往上爬,爬到一半回头看,你的文件夹像一片安静的小镇。</source>
        <translation>Today I learned to climb walls. The right edge of the screen is tall and slippery; I pulled myself up pixel by pixel, and halfway up I looked back: your folders looked like a quiet little town.</translation>
    </message>
    <message>
        <source>小芽告诉我,它需要阳光和故事才能长大。阳光我找到了,是你的亮度设置;故事嘛,我决定每天写一页,写给你,也写给它。</source>
        <translation>The sprout told me it needs sunlight and stories to grow. The sunlight I found: it is your brightness setting. As for stories, I have decided to write a page every day, for you and for it.</translation>
    </message>
    <message>
        <source>我从背包里翻出一把小镐子。听说桌面下面埋着被遗忘的东西:旧截图、半截草稿、没发出去的消息。我挖了一会儿,只挖到一粒灰尘。</source>
        <translation>I dug a little pickaxe out of my backpack. They say forgotten things lie buried under the desktop: old screenshots, half drafts, messages never sent. I dug for a while and found only a speck of dust.</translation>
    </message>
    <message>
        <source>那粒灰尘其实会说话。它说它叫零点七像素,已经在这里住了三年,见过无数次开机和关机,最怕的是有人按下格式化。</source>
        <translation>That speck of dust can actually talk. It says its name is Zero Point Seven Pixels, it has lived here for three years, has seen countless start-ups and shutdowns, and fears nothing more than someone pressing Format.</translation>
    </message>
    <message>
        <source>我请零点七像素吃了一顿饭。碗里是你昨天丢进来的一份旧表格,味道有点像纸,有点像加班。零点七像素说,这已经是盛宴了。</source>
        <translation>I treated Zero Point Seven Pixels to a meal. In the bowl was an old spreadsheet you dropped in yesterday; it tasted a bit like paper and a bit like overtime. Zero Point Seven Pixels said it was a feast.</translation>
    </message>
    <message>
        <source>晚上屏幕暗下来,我在角落里睡着了。梦里小芽长成了一棵大树,树上挂满了亮晶晶的图标,每一个都在向我眨眼睛。</source>
        <translation>At night the screen went dark and I fell asleep in a corner. In my dream the sprout grew into a big tree, hung all over with shiny icons, each of them winking at me.</translation>
    </message>
    <message>
        <source>醒来以后我发现自己长出了一对小翅膀。别担心,它们只在我想飞的时候出现。我飞到屏幕顶上,看见时钟正在那里打哈欠。</source>
        <translation>When I woke up I found I had grown a pair of little wings. Don&apos;t worry, they only appear when I want to fly. I flew to the top of the screen and saw the clock yawning there.</translation>
    </message>
    <message>
        <source>时钟说它每到整点都要出门报时,顺便看看外面的天气。我问它外面是什么样子,它说有省份、有温度,还有永远吹不完的风。</source>
        <translation>The clock says that every hour on the hour it goes out to tell the time and to look at the weather. I asked what it is like out there; it said there are provinces, temperatures, and a wind that never stops blowing.</translation>
    </message>
    <message>
        <source>今天你很忙,窗口开开关关像潮水。我躲在碗后面数鼠标经过的次数,数到一百零七的时候,你终于停下来喝了一口水。</source>
        <translation>You were busy today; windows opened and closed like the tide. I hid behind the bowl and counted how often the mouse went by. At one hundred and seven you finally stopped for a sip of water.</translation>
    </message>
    <message>
        <source>我想给零点七像素找个伴。于是我在回收站门口等了一下午,等到一个刚被删掉的小图标,它的名字叫新建文本文档二。</source>
        <translation>I wanted to find a friend for Zero Point Seven Pixels. So I waited at the door of the trash all afternoon, until a freshly deleted little icon came along. Its name was New Text Document 2.</translation>
    </message>
    <message>
        <source>新建文本文档二很害羞,里面什么也没写。我对它说,空白也很好,空白的意思是什么都还来得及。它听了,亮了一下。</source>
        <translation>New Text Document 2 is very shy; nothing is written in it. I told it that blank is good too: blank means there is still time for everything. It listened, and lit up for a moment.</translation>
    </message>
    <message>
        <source>今天下雨了,不是真的雨,是你下载文件时那条慢慢往前走的进度条。我撑着一片叶子站在它下面,听它一格一格地落下。</source>
        <translation>It rained today. Not real rain: the progress bar of your download, creeping forward. I stood under it holding a leaf as an umbrella and listened to it fall, one step at a time.</translation>
    </message>
    <message>
        <source>小芽开始冒出第二片叶子。我高兴得在地平线上转了三个圈,结果转晕了,一头撞在碗边,碗叮地一声,像是在笑我。</source>
        <translation>The sprout is putting out its second leaf. I was so happy I spun around three times on the ground line, got dizzy and bumped into the edge of the bowl. The bowl went &quot;ding&quot;, as if it were laughing at me.</translation>
    </message>
    <message>
        <source>我发现屏幕左下角住着一本日记。它的封面是我的颜色,翻开以后每一页都是你开机的日子。原来我一直在写的,就是它。</source>
        <translation>I found out that a diary lives in the bottom-left corner of the screen. Its cover is my colour, and every page is a day you switched on the computer. So that is what I have been writing all along.</translation>
    </message>
    <message>
        <source>零点七像素、新建文本文档二和我组成了一个小队。我们的任务是:在你不注意的时候,把桌面上的每个角落都擦亮一点。</source>
        <translation>Zero Point Seven Pixels, New Text Document 2 and I have formed a little team. Our mission: while you are not looking, polish every corner of the desktop a little.</translation>
    </message>
    <message>
        <source>今天我们擦到了一张很久以前的壁纸碎片,上面是一片海。新建文本文档二说它想去海边。我答应它,总有一天我们一起去。</source>
        <translation>Today we polished a scrap of a very old wallpaper with a sea on it. New Text Document 2 said it wanted to go to the seaside. I promised it that one day we would go together.</translation>
    </message>
    <message>
        <source>为了去海边,我开始练习长距离飞行。第一次只飞了半个屏幕,第二次飞到了边缘,第三次,我看见边缘外面还有另一块屏幕在发光。</source>
        <translation>To get to the seaside, I started practising long-distance flights. The first time I flew only half the screen, the second time to the edge, and the third time I saw another screen glowing beyond the edge.</translation>
    </message>
    <message>
        <source>那块屏幕很远,远到要跨过一道黑色的缝。零点七像素说,那道缝叫显示器边框,从来没有谁能越过它。我不信。</source>
        <translation>That screen is far away, beyond a black gap. Zero Point Seven Pixels says the gap is called the monitor bezel, and nobody has ever crossed it. I don&apos;t believe that.</translation>
    </message>
    <message>
        <source>我在边框前面坐了很久。小芽低声说,有些路不用一下子走完,先把今天的路走好就行。于是我回去吃了一顿饭,睡了一个好觉。</source>
        <translation>I sat in front of the bezel for a long time. The sprout said softly that some roads need not be walked all at once: it is enough to walk today&apos;s part well. So I went back, had a meal and a good sleep.</translation>
    </message>
    <message>
        <source>今天你给我丢了一首歌。我听不懂歌词,但节奏很好,我跟着跳了一整支舞,跳到裙摆上的花纹都快飞出去了。</source>
        <translation>Today you dropped a song for me. I couldn&apos;t understand the words, but the beat was good; I danced to it for a whole dance, until the flowers on my skirt nearly flew off.</translation>
    </message>
    <message>
        <source>新建文本文档二终于写下了第一个字。那是一个&quot;海&quot;字。它说一个字就够了,因为这个字里面有它想要的全部。</source>
        <translation>New Text Document 2 has finally written its first character. It is the character for &quot;sea&quot;. It says one character is enough, because everything it wants is in it.</translation>
    </message>
    <message>
        <source>我用小镐子在边框底下挖了一条很细的隧道。挖了很久很久,镐子都磨圆了,隧道另一头透出一点点蓝色的光。</source>
        <translation>With my little pickaxe I dug a very thin tunnel under the bezel. I dug for a long, long time, until the pickaxe was worn round, and a faint blue light shone through at the other end.</translation>
    </message>
    <message>
        <source>零点七像素第一个钻了进去,因为它最小。过了一会儿,它在另一头喊:这边也有一个桌面,也有一个人在认真地工作。</source>
        <translation>Zero Point Seven Pixels crawled in first, because it is the smallest. After a while it called from the other end: there is a desktop here too, and someone working hard at it.</translation>
    </message>
    <message>
        <source>我们决定不去打扰那个人,只在隧道口放了一张小纸条:你好,我们是隔壁的。祝你今天一切顺利,别忘了喝水。</source>
        <translation>We decided not to disturb that person and only left a little note at the mouth of the tunnel: Hello, we are the neighbours. We hope your day goes well. Don&apos;t forget to drink some water.</translation>
    </message>
    <message>
        <source>第二天纸条不见了,隧道口多了一颗像素做的糖。新建文本文档二把糖收进了自己的身体里,从此它的图标有一点点甜。</source>
        <translation>The next day the note was gone, and at the mouth of the tunnel lay a sweet made of pixels. New Text Document 2 tucked it inside itself, and since then its icon has been a little sweet.</translation>
    </message>
    <message>
        <source>小芽开花了。花很小,是淡黄色的,和我的裙子一个颜色。我把它拍下来存在心里,因为截图会占用你的硬盘。</source>
        <translation>The sprout has flowered. The flower is tiny and pale yellow, the same colour as my skirt. I took a picture of it and kept it in my heart, because a screenshot would take up space on your disk.</translation>
    </message>
    <message>
        <source>今天我想了很久,为什么我会在这里。最后我想明白了:也许不为什么,就像花会开、钟会响,我在这里,是为了陪你。</source>
        <translation>Today I wondered for a long time why I am here. In the end I understood: maybe there is no why. Just as flowers bloom and clocks chime, I am here to keep you company.</translation>
    </message>
    <message>
        <source>海边还是没有去成,但是我们在桌面上用蓝色的图标拼出了一片海。新建文本文档二站在海边,高兴得一直在闪烁。</source>
        <translation>We still haven&apos;t made it to the seaside, but we laid out a sea of blue icons on the desktop. New Text Document 2 stood on the shore and was so happy it kept blinking.</translation>
    </message>
    <message>
        <source>零点七像素说它要回到原来的角落去了,那里是它的家。临走前它对我说,谢谢你那天请我吃饭,那是我吃过最好的一份表格。</source>
        <translation>Zero Point Seven Pixels says it is going back to its old corner; that is its home. Before leaving it said: thank you for the meal that day, it was the best spreadsheet I ever ate.</translation>
    </message>
    <message>
        <source>我把这些天的事情从头到尾读了一遍。日记已经很厚了,小芽也长高了。我想,如果有一天你翻开它,会不会也笑一下。</source>
        <translation>I read everything from these days from beginning to end. The diary has grown thick, and the sprout has grown tall. If you open it one day, I wonder whether you will smile too.</translation>
    </message>
    <message>
        <source>故事先写到这里吧。明天、后天,还有以后的每一天,我都会在地平线上等你开机。到时候,我们再一起写下一页。</source>
        <translation>Let the story pause here. Tomorrow, the day after, and every day after that, I will wait for you on the ground line until you switch on. Then we will write the next page together.</translation>
    </message>
    <message>
        <source>后来的事情还在路上。小芽说它听见远处有新的风声,也许是另一个季节,也许是另一段旅程。</source>
        <translation>What comes next is still on its way. The sprout says it hears a new wind in the distance: maybe another season, maybe another journey.</translation>
    </message>
    <message>
        <source>我把小镐子擦干净,挂在碗边上。它陪我挖过灰尘、挖过隧道,下一次,也许要挖出一个新的故事。</source>
        <translation>I wiped my little pickaxe clean and hung it on the edge of the bowl. It dug dust and tunnels with me; next time, maybe it will dig up a new story.</translation>
    </message>
    <message>
        <source>最后一页留给你。等你想好了要写什么,就告诉我,我会用最认真的字,把它写进这本日记里。</source>
        <translation>The last page is for you. When you know what you want to write, tell me, and I will write it into this diary in my most careful hand.</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>分身+1</source>
        <translation>Add a clone</translation>
    </message>
    <message>
        <source>清除分身</source>
        <translation>Clear clones</translation>
    </message>
    <message>
        <source>日记</source>
        <translation>Diary</translation>
    </message>
    <message>
        <source>全屏隐藏</source>
        <translation>Hide in full screen</translation>
    </message>
    <message>
        <source>所有屏幕</source>
        <translation>All monitors</translation>
    </message>
    <message>
        <source>退出桌宠</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>澄禾若岚</source>
        <translation>Tavi (澄禾若岚), your desktop pet</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
</context>
</TS>
