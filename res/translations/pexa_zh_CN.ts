<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CMainFrame</name>
    <message>
        <source>Pexa</source>
        <translation>Pexa</translation>
    </message>
    <message>
        <source>CAP</source>
        <translation>CAP</translation>
    </message>
    <message>
        <source>NUM</source>
        <translation>NUM</translation>
    </message>
    <message>
        <source>SCRL</source>
        <translation>SCRL</translation>
    </message>
</context>
<context>
    <name>CSplashWnd</name>
    <message>
        <source>Pexa is starting</source>
        <translation>Pexa 正在启动</translation>
    </message>
</context>
<context>
    <name>EditPage</name>
    <message>
        <source>default</source>
        <translation>默认</translation>
    </message>
</context>
<context>
    <name>HelpGuideWindow</name>
    <message>
        <source>Pexa Help</source>
        <translation>Pexa 帮助</translation>
    </message>
    <message>
        <source>User guide</source>
        <translation>用户指南</translation>
    </message>
    <message>
        <source>User guide text</source>
        <translation>用户指南正文</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>LogindPower</name>
    <message>
        <source>The printer is heating or printing.</source>
        <translation>打印机正在加热或打印。</translation>
    </message>
</context>
<context>
    <name>Pexa</name>
    <message>
        <source>!!!!!WARNNING!!!!!</source>
        <translation>!!!!!警告!!!!!</translation>
    </message>
    <message>
        <source>A printer error has occurred.</source>
        <translation>打印机发生错误。</translation>
    </message>
    <message>
        <source>Already running.</source>
        <translation>程序已在运行。</translation>
    </message>
    <message>
        <source>Auto Calibration</source>
        <translation>自动校准</translation>
    </message>
    <message>
        <source>Automatic nozzle calibration for the main body...</source>
        <translation>正在自动校准主机喷嘴...</translation>
    </message>
    <message>
        <source>Caution</source>
        <translation>注意</translation>
    </message>
    <message>
        <source>Do you want to exit?</source>
        <translation>确定要退出吗？</translation>
    </message>
    <message>
        <source>Drain the filament.</source>
        <translation>请取出耗材。</translation>
    </message>
    <message>
        <source>In this version, the software and firmware are compatible.</source>
        <translation>此版本的软件与固件兼容。</translation>
    </message>
    <message>
        <source>Initializing...</source>
        <translation>正在初始化...</translation>
    </message>
    <message>
        <source>Inject the filament.</source>
        <translation>请装入耗材。</translation>
    </message>
    <message>
        <source>Loading the filament...</source>
        <translation>正在装入耗材...</translation>
    </message>
    <message>
        <source>Manual Calibration</source>
        <translation>手动校准</translation>
    </message>
    <message>
        <source>Manual nozzle calibration for the main body...</source>
        <translation>正在手动校准主机喷嘴...</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Nozzle calibration complete.</source>
        <translation>喷嘴校准完成。</translation>
    </message>
    <message>
        <source>Nozzle calibration started.</source>
        <translation>喷嘴校准已开始。</translation>
    </message>
    <message>
        <source>Output in progress... Progress : </source>
        <translation>正在打印... 进度：</translation>
    </message>
    <message>
        <source>Preheating is complete.</source>
        <translation>预热完成。</translation>
    </message>
    <message>
        <source>Preheating...</source>
        <translation>正在预热...</translation>
    </message>
    <message>
        <source>Preheating...
PC Sleep mode is not active while printer is running.</source>
        <translation>正在预热...
打印机运行期间电脑不会进入睡眠模式。</translation>
    </message>
    <message>
        <source>Printing canceled.</source>
        <translation>打印已取消。</translation>
    </message>
    <message>
        <source>Printing complete.</source>
        <translation>打印完成。</translation>
    </message>
    <message>
        <source>Printing from the PC.</source>
        <translation>正在从电脑打印。</translation>
    </message>
    <message>
        <source>Printing from the SD Card.</source>
        <translation>正在从SD卡打印。</translation>
    </message>
    <message>
        <source>Ready to print.</source>
        <translation>准备打印。</translation>
    </message>
    <message>
        <source>Removing the filament...</source>
        <translation>正在退出耗材...</translation>
    </message>
    <message>
        <source>The Filament has been loaded.</source>
        <translation>耗材已装入。</translation>
    </message>
    <message>
        <source>The Filament has been unloaded.</source>
        <translation>耗材已退出。</translation>
    </message>
    <message>
        <source>The Printer is not connected.</source>
        <translation>打印机未连接。</translation>
    </message>
    <message>
        <source>The filament do not match.</source>
        <translation>耗材不匹配。</translation>
    </message>
    <message>
        <source>The filament match.</source>
        <translation>耗材匹配。</translation>
    </message>
    <message>
        <source>The file could not be found:</source>
        <translation>找不到文件：</translation>
    </message>
    <message>
        <source>The firmware versions do not match.</source>
        <translation>固件版本不匹配。</translation>
    </message>
    <message>
        <source>The front door is open.</source>
        <translation>前门已打开。</translation>
    </message>
    <message>
        <source>The printer is Sleeping...</source>
        <translation>打印机正在休眠...</translation>
    </message>
    <message>
        <source>The printer is connected.</source>
        <translation>打印机已连接。</translation>
    </message>
    <message>
        <source>The printing bed is moving...</source>
        <translation>打印平台正在移动...</translation>
    </message>
    <message>
        <source>Unloading the filament...</source>
        <translation>正在退出耗材...</translation>
    </message>
    <message>
        <source>Use the FW %s version.</source>
        <translation>请使用 FW %s 版本。</translation>
    </message>
    <message>
        <source>Use the SW %s version.</source>
        <translation>请使用 SW %s 版本。</translation>
    </message>
    <message>
        <source>Wake from the sleep mode.</source>
        <translation>已从休眠模式唤醒。</translation>
    </message>
    <message>
        <source>The printer is now performing a print job.
If you exit the program, the print job will be canceled.
Are you sure you want to exit?</source>
        <translation>打印机正在执行打印任务。
退出程序将取消打印任务。
确定要退出吗？</translation>
    </message>
    <message>
        <source>Update to the latest firmware.
Some features may not work properly with older firmware versions.
(Please use the Firmware version %s)
Do you want to go to the homepage(%s)?</source>
        <translation>请更新到最新固件。
旧版本固件可能导致部分功能无法正常工作。
（请使用固件 %s 版本）
是否前往主页（%s）？</translation>
    </message>
    <message>
        <source>This model is out of the printable area.
Do you want to move or resize it into the printable area?
(If you select &quot;No&quot;, the location moves to the center.)</source>
        <translation>此模型超出了可打印区域。
是否要将其移动或缩放到可打印区域内？
（如果选择“否”，位置将移到中心。）</translation>
    </message>
    <message>
        <source>The file has been edited. Do you want to apply the changes?
If you select &quot;No&quot;, changes will be discarded.</source>
        <translation>文件已被编辑。是否应用更改？
如果选择“否”，更改将被放弃。</translation>
    </message>
    <message>
        <source>Do you want to apply?</source>
        <translation>是否应用？</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>STL Files(*.stl)</source>
        <translation>STL 文件(*.stl)</translation>
    </message>
    <message>
        <source>Importing model...</source>
        <translation>正在导入模型...</translation>
    </message>
    <message>
        <source>Cannot open more than 5 files.</source>
        <translation>最多只能打开 5 个文件。</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>找不到文件</translation>
    </message>
    <message>
        <source>File not found.
Check the file name and try again.</source>
        <translation>找不到文件。
请检查文件名后重试。</translation>
    </message>
    <message>
        <source>Cannot open the file. Not enough memory.</source>
        <translation>无法打开文件。内存不足。</translation>
    </message>
    <message>
        <source>Cannot open the file.</source>
        <translation>无法打开文件。</translation>
    </message>
    <message>
        <source>The model has been opened.</source>
        <translation>模型已打开。</translation>
    </message>
    <message>
        <source>Cannot open this file.</source>
        <translation>无法打开此文件。</translation>
    </message>
    <message>
        <source>Unable to open the file.</source>
        <translation>未能打开文件。</translation>
    </message>
    <message>
        <source> file is corrupted.</source>
        <translation> 文件已损坏。</translation>
    </message>
    <message>
        <source>The file contains no facets, so there is no model to open.</source>
        <translation>文件中没有任何面，没有可打开的模型。</translation>
    </message>
    <message>
        <source>The model has coordinates that are not numbers or are infinite, so it cannot be opened.</source>
        <translation>模型含有非数字或无穷大的坐标，无法打开。</translation>
    </message>
    <message>
        <source> inch</source>
        <translation> 英寸</translation>
    </message>
    <message>
        <source> mm</source>
        <translation> 毫米</translation>
    </message>
    <message>
        <source> min</source>
        <translation> 分钟</translation>
    </message>
    <message>
        <source> g</source>
        <translation> 克</translation>
    </message>
    <message>
        <source>This file does not contain the model information.
Cannot display the estimated print time and weight.</source>
        <translation>此文件不包含模型信息。
无法显示预计打印时间和重量。</translation>
    </message>
    <message>
        <source>The print could not be prepared.</source>
        <translation>未能准备打印。</translation>
    </message>
    <message>
        <source>PEXA Files(*.pexa)</source>
        <translation>PEXA 文件(*.pexa)</translation>
    </message>
    <message>
        <source>stl Files(*.stl)</source>
        <translation>stl 文件(*.stl)</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>Creating the data to be stored...</source>
        <translation>正在生成要保存的数据...</translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>正在保存...</translation>
    </message>
    <message>
        <source>Saving the file in STL format.</source>
        <translation>正在以 STL 格式保存文件。</translation>
    </message>
    <message>
        <source>Saving the file in PEXA format.</source>
        <translation>正在以 PEXA 格式保存文件。</translation>
    </message>
    <message>
        <source>Cannot save the file.</source>
        <translation>无法保存文件。</translation>
    </message>
    <message>
        <source>File saved.</source>
        <translation>文件已保存。</translation>
    </message>
    <message>
        <source>Not enough storage space.
Cannot save the model.</source>
        <translation>存储空间不足。
无法保存模型。</translation>
    </message>
    <message>
        <source>There is a file of the same name. Do you want to overwrite?</source>
        <translation>已存在同名文件。是否覆盖？</translation>
    </message>
    <message>
        <source>Duplicate files</source>
        <translation>文件重复</translation>
    </message>
    <message>
        <source>The slicer stopped with exit code </source>
        <translation>切片程序已停止，退出代码为 </translation>
    </message>
    <message>
        <source>fail</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>This model cannot use the Smart mode.</source>
        <translation>此模型无法使用智能模式。</translation>
    </message>
    <message>
        <source>Determining a smart mode.</source>
        <translation>正在确定智能模式。</translation>
    </message>
    <message>
        <source>Smart mode has been applied.</source>
        <translation>已应用智能模式。</translation>
    </message>
    <message>
        <source>Cannot open %s</source>
        <translation>无法打开 %s</translation>
    </message>
    <message>
        <source>Cannot lock %s</source>
        <translation>无法锁定 %s</translation>
    </message>
    <message>
        <source>If you open multiple models, default value is the status of the last model which has been opend.</source>
        <translation>打开多个模型时，以最后打开的模型的状态为默认值。</translation>
    </message>
    <message>
        <source>Deleted.</source>
        <translation>已删除。</translation>
    </message>
    <message>
        <source>Pexa is already running, but it did not take the file %s.</source>
        <translation>Pexa 已在运行，但它没有接收文件 %s。</translation>
    </message>
    <message>
        <source>Show these options and end.</source>
        <translation>显示这些选项后退出。</translation>
    </message>
    <message>
        <source>Show the version and end.</source>
        <translation>显示版本后退出。</translation>
    </message>
    <message>
        <source>Use the printer simulator instead of a printer (also PEXA_SIMULATOR=1).</source>
        <translation>使用打印机模拟器代替打印机（也可用 PEXA_SIMULATOR=1）。</translation>
    </message>
    <message>
        <source>Run the simulated printer&apos;s delays X times as long.</source>
        <translation>将模拟打印机的延迟时间延长为 X 倍。</translation>
    </message>
    <message>
        <source>Save a PNG of the main window.</source>
        <translation>将主窗口保存为 PNG。</translation>
    </message>
    <message>
        <source>Wait this long before the screenshot (default 3000).</source>
        <translation>截图前等待这么长时间（默认 3000）。</translation>
    </message>
    <message>
        <source>End the program after the screenshot.</source>
        <translation>截图后退出程序。</translation>
    </message>
    <message>
        <source>Print every status-bar text on standard output.</source>
        <translation>将状态栏的每条文字输出到标准输出。</translation>
    </message>
    <message>
        <source>An STL model to open; when Pexa already runs, it opens it.</source>
        <translation>要打开的 STL 模型；如果 Pexa 已在运行，则由正在运行的 Pexa 打开。</translation>
    </message>
    <message>
        <source>Unknown option &quot;%s&quot;.</source>
        <translation>未知选项 &quot;%s&quot;。</translation>
    </message>
    <message>
        <source>--simulator-time-scale needs a positive number, not &quot;%s&quot;.</source>
        <translation>--simulator-time-scale 需要一个正数，而不是 &quot;%s&quot;。</translation>
    </message>
    <message>
        <source>--screenshot needs a file name.</source>
        <translation>--screenshot 需要一个文件名。</translation>
    </message>
    <message>
        <source>--screenshot-delay needs milliseconds, not &quot;%s&quot;.</source>
        <translation>--screenshot-delay 需要毫秒数，而不是 &quot;%s&quot;。</translation>
    </message>
    <message>
        <source>Only one file can be opened at start-up.</source>
        <translation>启动时只能打开一个文件。</translation>
    </message>
    <message>
        <source>--quit-after-screenshot needs --screenshot FILE.</source>
        <translation>--quit-after-screenshot 需要 --screenshot FILE。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>line %s: %s</source>
        <translation>第 %s 行：%s</translation>
    </message>
    <message>
        <source>The slicer&apos;s G-code cannot be read.</source>
        <translation>无法读取切片程序的 G-code。</translation>
    </message>
    <message>
        <source>The sliced job has no layers, so nothing would be printed. Check the layer height and that the models stand on the stage.</source>
        <translation>切片后的作业没有任何层，因此不会打印任何内容。请检查层高以及模型是否放在平台上。</translation>
    </message>
    <message>
        <source>The sliced job holds a value that is not a finite number (%s).</source>
        <translation>切片后的作业包含一个不是有限数值的值（%s）。</translation>
    </message>
    <message>
        <source>The sliced job moves off the 140 x 140 mm stage (%s). Check the skirt, raft and placement settings.</source>
        <translation>切片后的作业会移动到 140 x 140 mm 平台之外（%s）。请检查裙边、底座和摆放设置。</translation>
    </message>
    <message>
        <source>the link points nowhere</source>
        <translation>链接指向的文件不存在</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>它是一个文件夹</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>无法读取</translation>
    </message>
    <message>
        <source>The settings profile %s cannot be read (%s). Pexa uses the default settings and leaves the file as it is.</source>
        <translation>无法读取设置文件 %s（%s）。Pexa 将使用默认设置，并保留该文件不变。</translation>
    </message>
    <message>
        <source>The settings profile %s holds no settings Pexa can read. Pexa uses the default settings and leaves the file as it is.</source>
        <translation>设置文件 %s 中没有 Pexa 能读取的设置。Pexa 将使用默认设置，并保留该文件不变。</translation>
    </message>
    <message>
        <source> and %s more</source>
        <translation> 以及另外 %s 项</translation>
    </message>
    <message>
        <source>The settings profile %s lacks these settings: %s. Their default values are used and the file is left as it is.</source>
        <translation>设置文件 %s 缺少以下设置：%s。这些设置将使用默认值，文件保持不变。</translation>
    </message>
    <message>
        <source>The profile setting %s (section %s) is &quot;%s&quot;: it must be a whole number from %s to %s.</source>
        <translation>设置 %s（分区 %s）的值为“%s”：必须是从 %s 到 %s 的整数。</translation>
    </message>
    <message>
        <source>The slicer program %s was not found beside Pexa or on the PATH. Install Pexa with its slicer bridge and the cura-engine package.</source>
        <translation>在 Pexa 所在文件夹和 PATH 中都找不到切片程序 %s。请安装带有切片桥接程序的 Pexa 以及 cura-engine 软件包。</translation>
    </message>
    <message>
        <source>The slicer program %s could not be started: %s</source>
        <translation>无法启动切片程序 %s：%s</translation>
    </message>
    <message>
        <source>Slicing was canceled.</source>
        <translation>切片已取消。</translation>
    </message>
    <message>
        <source>The slicer did not finish within %s seconds and was stopped.</source>
        <translation>切片程序未在 %s 秒内完成，已被停止。</translation>
    </message>
    <message>
        <source>Cannot create the folder %s</source>
        <translation>无法创建文件夹 %s</translation>
    </message>
    <message>
        <source>Cannot read the folder %s</source>
        <translation>无法读取文件夹 %s</translation>
    </message>
    <message>
        <source>The working folder %s is not a plain folder.</source>
        <translation>工作文件夹 %s 不是普通文件夹。</translation>
    </message>
    <message>
        <source>The working folder %s belongs to another user.</source>
        <translation>工作文件夹 %s 属于其他用户。</translation>
    </message>
    <message>
        <source>The print job could not be started: the printer did not accept it. The print was canceled.</source>
        <translation>无法开始打印作业：打印机未接受该作业。打印已取消。</translation>
    </message>
    <message>
        <source>The print job could not be started: its G-code file is missing. The print was canceled.</source>
        <translation>无法开始打印作业：缺少其 G-code 文件。打印已取消。</translation>
    </message>
    <message>
        <source>The printer&apos;s port %s cannot be opened: permission denied.</source>
        <translation>无法打开打印机端口 %s：权限不足。</translation>
    </message>
    <message>
        <source>The printer&apos;s port %s cannot be opened: permission denied. It belongs to the group &quot;%s&quot;: join that group and log in again.</source>
        <translation>无法打开打印机端口 %s：权限不足。该端口属于“%s”组：请加入该组并重新登录。</translation>
    </message>
    <message>
        <source>The printer&apos;s port %s is in use by another program.</source>
        <translation>打印机端口 %s 正被其他程序使用。</translation>
    </message>
    <message>
        <source>The printer&apos;s port %s has gone away.</source>
        <translation>打印机端口 %s 已消失。</translation>
    </message>
    <message>
        <source>The printer&apos;s port %s cannot be opened: %s</source>
        <translation>无法打开打印机端口 %s：%s</translation>
    </message>
    <message>
        <source>On</source>
        <translation>开</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>关</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>普通</translation>
    </message>
    <message>
        <source>High</source>
        <translation>高速</translation>
    </message>
    <message>
        <source>The filament settings of the printer will be changed to PLA. Do you want to print?</source>
        <translation>打印机的耗材设置将更改为 PLA。要打印吗？</translation>
    </message>
    <message>
        <source>The filament settings of the printer will be changed to wood. Do you want to print?</source>
        <translation>打印机的耗材设置将更改为木质。要打印吗？</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Smart mode</source>
        <translation>智能模式</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Load filament</source>
        <translation>装入耗材</translation>
    </message>
    <message>
        <source>Unload filament</source>
        <translation>退出耗材</translation>
    </message>
    <message>
        <source>Test print</source>
        <translation>测试打印</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>View presets</source>
        <translation>视角预设</translation>
    </message>
    <message>
        <source>View preset 0</source>
        <translation>视角预设 0：斜视</translation>
    </message>
    <message>
        <source>View preset 1</source>
        <translation>视角预设 1：前视</translation>
    </message>
    <message>
        <source>View preset 2</source>
        <translation>视角预设 2：后视</translation>
    </message>
    <message>
        <source>View preset 3</source>
        <translation>视角预设 3：右视</translation>
    </message>
    <message>
        <source>View preset 4</source>
        <translation>视角预设 4：左视</translation>
    </message>
    <message>
        <source>View preset 5</source>
        <translation>视角预设 5：俯视</translation>
    </message>
    <message>
        <source>View preset 6</source>
        <translation>视角预设 6：仰视</translation>
    </message>
    <message>
        <source>PLA</source>
        <translation>PLA</translation>
    </message>
    <message>
        <source>Wood</source>
        <translation>木质</translation>
    </message>
    <message>
        <source>Not Connected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>No model for save on the stage.</source>
        <translation>平台上没有可保存的模型。</translation>
    </message>
    <message>
        <source>The model you want to save is out of printable area.
Output in this location may not be successful.
Are you sure you want to continue?</source>
        <translation>要保存的模型超出了可打印区域。
在此位置打印可能不会成功。
确定要继续吗？</translation>
    </message>
    <message>
        <source>Select the model you want to edit.</source>
        <translation>请选择要编辑的模型。</translation>
    </message>
    <message>
        <source>Cannot find a model to print.</source>
        <translation>找不到要打印的模型。</translation>
    </message>
    <message>
        <source>Out of printable area. Move the model onto the stage.</source>
        <translation>超出可打印区域。请将模型移到平台上。</translation>
    </message>
    <message>
        <source>The models are overlapping.
Overlapping models may not be printed successfully.
Are you sure you want to progress printing?</source>
        <translation>模型相互重叠。
重叠的模型可能无法成功打印。
确定要继续打印吗？</translation>
    </message>
    <message>
        <source>※ While printing, only press [Pause] if it is necessary to change the cartridge.
Pressing [Pause] while printing may result in output errors.
Note that printing will be cancelled if it is not resumed within 10 minutes.
Are you sure you want to select [Pause]?</source>
        <translation>※ 打印过程中，仅在需要更换料盒时才按[暂停]。
打印中按[暂停]可能导致打印错误。
请注意，如果10分钟内不继续，打印将被取消。
确定要选择[暂停]吗？</translation>
    </message>
    <message>
        <source>It has restarted.</source>
        <translation>已重新开始。</translation>
    </message>
    <message>
        <source>Output is being tested...</source>
        <translation>正在测试打印...</translation>
    </message>
    <message>
        <source>Load the filament into the nozzle.
Insert the filament to the nozzle unit and click the &quot;OK&quot; button.</source>
        <translation>将耗材装入喷嘴。
请将耗材插入喷嘴单元，然后点击“确定”按钮。</translation>
    </message>
    <message>
        <source>Unload the filament from the nozzle.
Click the &quot;OK&quot; button.</source>
        <translation>从喷嘴中退出耗材。
请点击“确定”按钮。</translation>
    </message>
    <message>
        <source>Test Print is not available during printing.</source>
        <translation>打印过程中无法进行测试打印。</translation>
    </message>
    <message>
        <source>The test model could not be loaded.</source>
        <translation>无法加载测试模型。</translation>
    </message>
    <message>
        <source>Perform a test print.
Click the &quot;OK&quot; button.</source>
        <translation>执行测试打印。
请点击“确定”按钮。</translation>
    </message>
    <message>
        <source>Printing is in progress.</source>
        <translation>正在打印。</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>校准</translation>
    </message>
    <message>
        <source>The nozzle movement has been completed. Adjust the calibration.</source>
        <translation>喷嘴移动已完成。请调整校准。</translation>
    </message>
    <message>
        <source>Nozzle calibration is unavailable while printer is running.</source>
        <translation>打印机运行时无法进行喷嘴校准。</translation>
    </message>
    <message>
        <source>Currently paused. About %d minutes left.</source>
        <translation>当前已暂停。大约还剩 %d 分钟。</translation>
    </message>
    <message>
        <source>Select a model to edit.</source>
        <translation>请选择要编辑的模型。</translation>
    </message>
    <message>
        <source>Printing settings</source>
        <translation>打印设置</translation>
    </message>
    <message>
        <source>Version Info</source>
        <translation>版本信息</translation>
    </message>
    <message>
        <source>Filament Info</source>
        <translation>耗材信息</translation>
    </message>
    <message>
        <source>Software : </source>
        <translation>软件 : </translation>
    </message>
    <message>
        <source>Software filament</source>
        <translation>软件耗材</translation>
    </message>
    <message>
        <source>Printer : </source>
        <translation>打印机 : </translation>
    </message>
    <message>
        <source>Printer filament</source>
        <translation>打印机耗材</translation>
    </message>
    <message>
        <source>Filament settings</source>
        <translation>耗材设置</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>3D view</source>
        <translation>三维视图</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>剪切</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>支撑</translation>
    </message>
    <message>
        <source>Raft</source>
        <translation>底座</translation>
    </message>
    <message>
        <source>Safe Mode</source>
        <translation>安全模式</translation>
    </message>
    <message>
        <source>Print Speed</source>
        <translation>打印速度</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>填充</translation>
    </message>
    <message>
        <source>It exceeds the range.</source>
        <translation>超出范围。</translation>
    </message>
    <message>
        <source>Enter an integer.</source>
        <translation>请输入整数。</translation>
    </message>
    <message>
        <source>Do you want to save the change?</source>
        <translation>是否保存更改？</translation>
    </message>
    <message>
        <source>The modified calibration has not been applied. Would you like to apply it?</source>
        <translation>修改的校准尚未应用。是否应用？</translation>
    </message>
</context>
<context>
    <name>SimulatorLauncher</name>
    <message>
        <source>The printer simulator %1 was not found.</source>
        <translation>找不到打印机模拟器 %1。</translation>
    </message>
    <message>
        <source>The printer simulator did not start: %1</source>
        <translation>打印机模拟器未能启动：%1</translation>
    </message>
    <message>
        <source>The printer simulator did not publish its device.</source>
        <translation>打印机模拟器未公布其设备。</translation>
    </message>
</context>
<context>
    <name>StatusPanel</name>
    <message>
        <source>Status panel</source>
        <translation>状态面板</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>进度</translation>
    </message>
    <message>
        <source>0%</source>
        <translation>0%</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>Safe Mode : </source>
        <translation>安全模式 : </translation>
    </message>
    <message>
        <source>Safe Mode</source>
        <translation>安全模式</translation>
    </message>
    <message>
        <source>Safe Mode value</source>
        <translation>安全模式值</translation>
    </message>
    <message>
        <source>Filament : </source>
        <translation>耗材 : </translation>
    </message>
    <message>
        <source>Filament</source>
        <translation>耗材</translation>
    </message>
    <message>
        <source>Filament value</source>
        <translation>耗材值</translation>
    </message>
    <message>
        <source>Exp.Time :</source>
        <translation>预计时间 :</translation>
    </message>
    <message>
        <source>Exp.Time</source>
        <translation>预计时间</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source> min</source>
        <translation> 分钟</translation>
    </message>
    <message>
        <source>Exp.Time value</source>
        <translation>预计时间值</translation>
    </message>
    <message>
        <source>Exp.Weight :</source>
        <translation>预计重量 :</translation>
    </message>
    <message>
        <source>Exp.Weight</source>
        <translation>预计重量</translation>
    </message>
    <message>
        <source>0 g</source>
        <translation>0 g</translation>
    </message>
    <message>
        <source>Exp.Weight value</source>
        <translation>预计重量值</translation>
    </message>
    <message>
        <source>Size :</source>
        <translation>尺寸 :</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>尺寸</translation>
    </message>
    <message>
        <source>0 mm</source>
        <translation>0 mm</translation>
    </message>
    <message>
        <source>Size value</source>
        <translation>尺寸值</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>信息</translation>
    </message>
</context>
<context>
    <name>kvTabCtrl</name>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>尺寸</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>旋转</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Edit pages</source>
        <translation>编辑页面</translation>
    </message>
</context>
<context>
    <name>pexaInfo</name>
    <message>
        <source>Pexa</source>
        <translation>Pexa</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Program name</source>
        <translation>程序名称</translation>
    </message>
    <message>
        <source>Software version</source>
        <translation>软件版本</translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>固件版本</translation>
    </message>
    <message>
        <source>Time : </source>
        <translation>时间 : </translation>
    </message>
    <message>
        <source>Copyright (C) Pexa. All rights reserved.</source>
        <translation>Copyright (C) Pexa. 保留所有权利。</translation>
    </message>
    <message>
        <source>Legal notice</source>
        <translation>法律声明</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>主页</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>tolkaEditDialog</name>
    <message>
        <source>EDIT</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>Restore the models</source>
        <translation>还原模型</translation>
    </message>
</context>
<context>
    <name>tolkaEditTab1</name>
    <message>
        <source>Calibration</source>
        <translation>校准</translation>
    </message>
    <message>
        <source>Nozzle calibration picture</source>
        <translation>喷嘴校准示意图</translation>
    </message>
    <message>
        <source>Press Next to move the nozzle to the next of four points, then adjust the nozzle height there.</source>
        <translation>按“下一步”将喷嘴移到四个点中的下一个点，然后在该点调整喷嘴高度。</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一步</translation>
    </message>
    <message>
        <source>Next calibration step</source>
        <translation>下一个校准步骤</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Calibration help</source>
        <translation>校准帮助</translation>
    </message>
</context>
<context>
    <name>tolkaEditTab2</name>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>Position X slider</source>
        <translation>位置 X 滑块</translation>
    </message>
    <message>
        <source>Position Y slider</source>
        <translation>位置 Y 滑块</translation>
    </message>
    <message>
        <source>Position X in mm</source>
        <translation>位置 X（毫米）</translation>
    </message>
    <message>
        <source>Position Y in mm</source>
        <translation>位置 Y（毫米）</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>毫米</translation>
    </message>
    <message>
        <source>Position X in inches</source>
        <translation>位置 X（英寸）</translation>
    </message>
    <message>
        <source>Position Y in inches</source>
        <translation>位置 Y（英寸）</translation>
    </message>
    <message>
        <source>inch</source>
        <translation>英寸</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Apply the position</source>
        <translation>应用位置</translation>
    </message>
    <message>
        <source>Restore the position</source>
        <translation>还原位置</translation>
    </message>
</context>
<context>
    <name>tolkaEditTab3</name>
    <message>
        <source>Size slider</source>
        <translation>尺寸滑块</translation>
    </message>
    <message>
        <source>Size in percent</source>
        <translation>尺寸（%）</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>尺寸</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Apply the size</source>
        <translation>应用尺寸</translation>
    </message>
    <message>
        <source>Restore the size</source>
        <translation>还原尺寸</translation>
    </message>
</context>
<context>
    <name>tolkaEditTab4</name>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>Z</source>
        <translation>Z</translation>
    </message>
    <message>
        <source>Rotation X dial</source>
        <translation>X 轴旋转旋钮</translation>
    </message>
    <message>
        <source>Rotation Y dial</source>
        <translation>Y 轴旋转旋钮</translation>
    </message>
    <message>
        <source>Rotation Z dial</source>
        <translation>Z 轴旋转旋钮</translation>
    </message>
    <message>
        <source>Rotation X in degrees</source>
        <translation>X 轴旋转（度）</translation>
    </message>
    <message>
        <source>Rotation Y in degrees</source>
        <translation>Y 轴旋转（度）</translation>
    </message>
    <message>
        <source>Rotation Z in degrees</source>
        <translation>Z 轴旋转（度）</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Apply the rotation</source>
        <translation>应用旋转</translation>
    </message>
    <message>
        <source>Restore the rotation</source>
        <translation>还原旋转</translation>
    </message>
</context>
<context>
    <name>tolkaEditTab5</name>
    <message>
        <source>Colour %1</source>
        <translation>颜色 %1</translation>
    </message>
    <message>
        <source>Current colour</source>
        <translation>当前颜色</translation>
    </message>
    <message>
        <source>Only 3D Model</source>
        <translation>仅 3D 模型</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Apply the colour</source>
        <translation>应用颜色</translation>
    </message>
    <message>
        <source>Restore the colours</source>
        <translation>还原颜色</translation>
    </message>
</context>
<context>
    <name>tolkaEditTab6</name>
    <message>
        <source>Auto Calibration</source>
        <translation>自动校准</translation>
    </message>
    <message>
        <source>Raise the offset by 0.1 mm</source>
        <translation>偏移量增加 0.1 毫米</translation>
    </message>
    <message>
        <source>Lower the offset by 0.1 mm</source>
        <translation>偏移量减少 0.1 毫米</translation>
    </message>
    <message>
        <source>Raise the offset by 0.05 mm</source>
        <translation>偏移量增加 0.05 毫米</translation>
    </message>
    <message>
        <source>Lower the offset by 0.05 mm</source>
        <translation>偏移量减少 0.05 毫米</translation>
    </message>
    <message>
        <source>Height offset in mm</source>
        <translation>高度偏移（毫米）</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>毫米</translation>
    </message>
    <message>
        <source>Store</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Store the offset in the printer</source>
        <translation>将偏移量保存到打印机</translation>
    </message>
</context>
<context>
    <name>tolkaPrintDialog</name>
    <message>
        <source>SETTING</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>On</source>
        <translation>开</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>关</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>毫米</translation>
    </message>
    <message>
        <source>inch</source>
        <translation>英寸</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>支撑</translation>
    </message>
    <message>
        <source>Raft</source>
        <translation>底座</translation>
    </message>
    <message>
        <source>Safe Mode</source>
        <translation>安全模式</translation>
    </message>
    <message>
        <source>Print Speed</source>
        <translation>打印速度</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>普通</translation>
    </message>
    <message>
        <source>High</source>
        <translation>高速</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>填充</translation>
    </message>
    <message>
        <source>Filament settings</source>
        <translation>耗材设置</translation>
    </message>
    <message>
        <source>PLA</source>
        <translation>PLA</translation>
    </message>
    <message>
        <source>Wood</source>
        <translation>木质</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>校准</translation>
    </message>
    <message>
        <source>Auto Calibration</source>
        <translation>自动校准</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
</context>
</TS>
