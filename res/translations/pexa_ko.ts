<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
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
        <translation>Pexa를 시작하는 중</translation>
    </message>
</context>
<context>
    <name>EditPage</name>
    <message>
        <source>default</source>
        <translation>기본값</translation>
    </message>
</context>
<context>
    <name>HelpGuideWindow</name>
    <message>
        <source>Pexa Help</source>
        <translation>Pexa 도움말</translation>
    </message>
    <message>
        <source>User guide</source>
        <translation>사용 설명서</translation>
    </message>
    <message>
        <source>User guide text</source>
        <translation>사용 설명서 본문</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
</context>
<context>
    <name>LogindPower</name>
    <message>
        <source>The printer is heating or printing.</source>
        <translation>프린터가 가열 또는 출력 중입니다.</translation>
    </message>
</context>
<context>
    <name>Pexa</name>
    <message>
        <source>!!!!!WARNNING!!!!!</source>
        <translation>!!!!!경고!!!!!</translation>
    </message>
    <message>
        <source>A printer error has occurred.</source>
        <translation>프린터 오류가 발생했습니다.</translation>
    </message>
    <message>
        <source>Already running.</source>
        <translation>이미 실행 중입니다.</translation>
    </message>
    <message>
        <source>Auto Calibration</source>
        <translation>자동 보정</translation>
    </message>
    <message>
        <source>Automatic nozzle calibration for the main body...</source>
        <translation>본체 노즐 자동 보정 중...</translation>
    </message>
    <message>
        <source>Caution</source>
        <translation>주의</translation>
    </message>
    <message>
        <source>Do you want to exit?</source>
        <translation>종료하시겠습니까?</translation>
    </message>
    <message>
        <source>Drain the filament.</source>
        <translation>필라멘트를 빼 주세요.</translation>
    </message>
    <message>
        <source>In this version, the software and firmware are compatible.</source>
        <translation>이 버전의 소프트웨어와 펌웨어는 호환됩니다.</translation>
    </message>
    <message>
        <source>Initializing...</source>
        <translation>초기화 중...</translation>
    </message>
    <message>
        <source>Inject the filament.</source>
        <translation>필라멘트를 넣어 주세요.</translation>
    </message>
    <message>
        <source>Loading the filament...</source>
        <translation>필라멘트를 넣는 중...</translation>
    </message>
    <message>
        <source>Manual Calibration</source>
        <translation>수동 보정</translation>
    </message>
    <message>
        <source>Manual nozzle calibration for the main body...</source>
        <translation>본체 노즐 수동 보정 중...</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>알림</translation>
    </message>
    <message>
        <source>Nozzle calibration complete.</source>
        <translation>노즐 보정이 완료되었습니다.</translation>
    </message>
    <message>
        <source>Nozzle calibration started.</source>
        <translation>노즐 보정을 시작했습니다.</translation>
    </message>
    <message>
        <source>Output in progress... Progress : </source>
        <translation>출력 중... 진행률 : </translation>
    </message>
    <message>
        <source>Preheating is complete.</source>
        <translation>예열이 완료되었습니다.</translation>
    </message>
    <message>
        <source>Preheating...</source>
        <translation>예열 중...</translation>
    </message>
    <message>
        <source>Preheating...
PC Sleep mode is not active while printer is running.</source>
        <translation>예열 중...
프린터가 동작하는 동안 PC 절전 모드가 해제됩니다.</translation>
    </message>
    <message>
        <source>Printing canceled.</source>
        <translation>출력이 취소되었습니다.</translation>
    </message>
    <message>
        <source>Printing complete.</source>
        <translation>출력이 완료되었습니다.</translation>
    </message>
    <message>
        <source>Printing from the PC.</source>
        <translation>PC에서 출력 중입니다.</translation>
    </message>
    <message>
        <source>Printing from the SD Card.</source>
        <translation>SD 카드에서 출력 중입니다.</translation>
    </message>
    <message>
        <source>Ready to print.</source>
        <translation>출력 준비가 되었습니다.</translation>
    </message>
    <message>
        <source>Removing the filament...</source>
        <translation>필라멘트를 빼는 중...</translation>
    </message>
    <message>
        <source>The Filament has been loaded.</source>
        <translation>필라멘트를 넣었습니다.</translation>
    </message>
    <message>
        <source>The Filament has been unloaded.</source>
        <translation>필라멘트를 뺐습니다.</translation>
    </message>
    <message>
        <source>The Printer is not connected.</source>
        <translation>프린터가 연결되지 않았습니다.</translation>
    </message>
    <message>
        <source>The filament do not match.</source>
        <translation>필라멘트가 일치하지 않습니다.</translation>
    </message>
    <message>
        <source>The filament match.</source>
        <translation>필라멘트가 일치합니다.</translation>
    </message>
    <message>
        <source>The file could not be found:</source>
        <translation>파일을 찾을 수 없습니다:</translation>
    </message>
    <message>
        <source>The firmware versions do not match.</source>
        <translation>펌웨어 버전이 일치하지 않습니다.</translation>
    </message>
    <message>
        <source>The front door is open.</source>
        <translation>앞문이 열려 있습니다.</translation>
    </message>
    <message>
        <source>The printer is Sleeping...</source>
        <translation>프린터가 절전 중입니다...</translation>
    </message>
    <message>
        <source>The printer is connected.</source>
        <translation>프린터가 연결되었습니다.</translation>
    </message>
    <message>
        <source>The printing bed is moving...</source>
        <translation>출력 베드가 움직이는 중...</translation>
    </message>
    <message>
        <source>Unloading the filament...</source>
        <translation>필라멘트를 빼는 중...</translation>
    </message>
    <message>
        <source>Use the FW %s version.</source>
        <translation>FW %s 버전을 사용하세요.</translation>
    </message>
    <message>
        <source>Use the SW %s version.</source>
        <translation>SW %s 버전을 사용하세요.</translation>
    </message>
    <message>
        <source>Wake from the sleep mode.</source>
        <translation>절전 모드에서 깨어났습니다.</translation>
    </message>
    <message>
        <source>The printer is now performing a print job.
If you exit the program, the print job will be canceled.
Are you sure you want to exit?</source>
        <translation>프린터가 출력 중입니다.
프로그램을 종료하면 출력이 취소됩니다.
종료하시겠습니까?</translation>
    </message>
    <message>
        <source>Update to the latest firmware.
Some features may not work properly with older firmware versions.
(Please use the Firmware version %s)
Do you want to go to the homepage(%s)?</source>
        <translation>최신 펌웨어로 업데이트하세요.
이전 펌웨어 버전에서는 일부 기능이 제대로 동작하지 않을 수 있습니다.
(펌웨어 %s 버전을 사용하세요)
홈페이지(%s)로 이동하시겠습니까?</translation>
    </message>
    <message>
        <source>This model is out of the printable area.
Do you want to move or resize it into the printable area?
(If you select &quot;No&quot;, the location moves to the center.)</source>
        <translation>이 모델은 출력 가능 영역을 벗어났습니다.
출력 가능 영역 안으로 이동하거나 크기를 조정하시겠습니까?
(&quot;아니요&quot;를 선택하면 위치가 중앙으로 이동합니다.)</translation>
    </message>
    <message>
        <source>The file has been edited. Do you want to apply the changes?
If you select &quot;No&quot;, changes will be discarded.</source>
        <translation>파일이 편집되었습니다. 변경 사항을 적용하시겠습니까?
&quot;아니요&quot;를 선택하면 변경 사항이 취소됩니다.</translation>
    </message>
    <message>
        <source>Do you want to apply?</source>
        <translation>적용하시겠습니까?</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>열기</translation>
    </message>
    <message>
        <source>STL Files(*.stl)</source>
        <translation>STL 파일(*.stl)</translation>
    </message>
    <message>
        <source>Importing model...</source>
        <translation>모델을 가져오는 중...</translation>
    </message>
    <message>
        <source>Cannot open more than 5 files.</source>
        <translation>파일은 5개까지만 열 수 있습니다.</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>파일을 찾을 수 없음</translation>
    </message>
    <message>
        <source>File not found.
Check the file name and try again.</source>
        <translation>파일을 찾을 수 없습니다.
파일 이름을 확인하고 다시 시도하세요.</translation>
    </message>
    <message>
        <source>Cannot open the file. Not enough memory.</source>
        <translation>파일을 열 수 없습니다. 메모리가 부족합니다.</translation>
    </message>
    <message>
        <source>Cannot open the file.</source>
        <translation>파일을 열 수 없습니다.</translation>
    </message>
    <message>
        <source>The model has been opened.</source>
        <translation>모델을 열었습니다.</translation>
    </message>
    <message>
        <source>Cannot open this file.</source>
        <translation>이 파일은 열 수 없습니다.</translation>
    </message>
    <message>
        <source>Unable to open the file.</source>
        <translation>파일을 열지 못했습니다.</translation>
    </message>
    <message>
        <source> file is corrupted.</source>
        <translation> 파일이 손상되었습니다.</translation>
    </message>
    <message>
        <source>The file contains no facets, so there is no model to open.</source>
        <translation>파일에 면이 없어 열 수 있는 모델이 없습니다.</translation>
    </message>
    <message>
        <source>The model has coordinates that are not numbers or are infinite, so it cannot be opened.</source>
        <translation>모델에 숫자가 아니거나 무한대인 좌표가 있어 열 수 없습니다.</translation>
    </message>
    <message>
        <source> inch</source>
        <translation> 인치</translation>
    </message>
    <message>
        <source> mm</source>
        <translation> mm</translation>
    </message>
    <message>
        <source> min</source>
        <translation> 분</translation>
    </message>
    <message>
        <source> g</source>
        <translation> g</translation>
    </message>
    <message>
        <source>This file does not contain the model information.
Cannot display the estimated print time and weight.</source>
        <translation>이 파일에는 모델 정보가 없습니다.
예상 출력 시간과 무게를 표시할 수 없습니다.</translation>
    </message>
    <message>
        <source>The print could not be prepared.</source>
        <translation>출력을 준비하지 못했습니다.</translation>
    </message>
    <message>
        <source>PEXA Files(*.pexa)</source>
        <translation>PEXA 파일(*.pexa)</translation>
    </message>
    <message>
        <source>stl Files(*.stl)</source>
        <translation>stl 파일(*.stl)</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>다른 이름으로 저장</translation>
    </message>
    <message>
        <source>Creating the data to be stored...</source>
        <translation>저장할 데이터를 만드는 중...</translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>저장 중...</translation>
    </message>
    <message>
        <source>Saving the file in STL format.</source>
        <translation>파일을 STL 형식으로 저장합니다.</translation>
    </message>
    <message>
        <source>Saving the file in PEXA format.</source>
        <translation>파일을 PEXA 형식으로 저장합니다.</translation>
    </message>
    <message>
        <source>Cannot save the file.</source>
        <translation>파일을 저장할 수 없습니다.</translation>
    </message>
    <message>
        <source>File saved.</source>
        <translation>파일을 저장했습니다.</translation>
    </message>
    <message>
        <source>Not enough storage space.
Cannot save the model.</source>
        <translation>저장 공간이 부족합니다.
모델을 저장할 수 없습니다.</translation>
    </message>
    <message>
        <source>There is a file of the same name. Do you want to overwrite?</source>
        <translation>같은 이름의 파일이 있습니다. 덮어쓰시겠습니까?</translation>
    </message>
    <message>
        <source>Duplicate files</source>
        <translation>중복 파일</translation>
    </message>
    <message>
        <source>The slicer stopped with exit code </source>
        <translation>슬라이서가 다음 종료 코드로 멈췄습니다: </translation>
    </message>
    <message>
        <source>fail</source>
        <translation>실패</translation>
    </message>
    <message>
        <source>This model cannot use the Smart mode.</source>
        <translation>이 모델에는 스마트 모드를 사용할 수 없습니다.</translation>
    </message>
    <message>
        <source>Determining a smart mode.</source>
        <translation>스마트 모드를 결정하는 중입니다.</translation>
    </message>
    <message>
        <source>Smart mode has been applied.</source>
        <translation>스마트 모드를 적용했습니다.</translation>
    </message>
    <message>
        <source>Cannot open %s</source>
        <translation>%s 파일을 열 수 없습니다</translation>
    </message>
    <message>
        <source>Cannot lock %s</source>
        <translation>%s 파일을 잠글 수 없습니다</translation>
    </message>
    <message>
        <source>If you open multiple models, default value is the status of the last model which has been opend.</source>
        <translation>여러 모델을 열면 마지막으로 연 모델의 상태가 기본값이 됩니다.</translation>
    </message>
    <message>
        <source>Deleted.</source>
        <translation>삭제했습니다.</translation>
    </message>
    <message>
        <source>Pexa is already running, but it did not take the file %s.</source>
        <translation>Pexa가 이미 실행 중이지만 파일 %s 을(를) 받지 않았습니다.</translation>
    </message>
    <message>
        <source>Show these options and end.</source>
        <translation>이 옵션 목록을 보여 주고 종료합니다.</translation>
    </message>
    <message>
        <source>Show the version and end.</source>
        <translation>버전을 보여 주고 종료합니다.</translation>
    </message>
    <message>
        <source>Use the printer simulator instead of a printer (also PEXA_SIMULATOR=1).</source>
        <translation>프린터 대신 프린터 시뮬레이터를 사용합니다 (PEXA_SIMULATOR=1 도 같음).</translation>
    </message>
    <message>
        <source>Run the simulated printer&apos;s delays X times as long.</source>
        <translation>시뮬레이션 프린터의 지연 시간을 X배로 실행합니다.</translation>
    </message>
    <message>
        <source>Save a PNG of the main window.</source>
        <translation>메인 창을 PNG로 저장합니다.</translation>
    </message>
    <message>
        <source>Wait this long before the screenshot (default 3000).</source>
        <translation>화면을 저장하기 전에 이만큼 기다립니다 (기본값 3000).</translation>
    </message>
    <message>
        <source>End the program after the screenshot.</source>
        <translation>화면을 저장한 뒤 프로그램을 종료합니다.</translation>
    </message>
    <message>
        <source>Print every status-bar text on standard output.</source>
        <translation>상태 표시줄의 모든 문구를 표준 출력에 씁니다.</translation>
    </message>
    <message>
        <source>An STL model to open; when Pexa already runs, it opens it.</source>
        <translation>열 STL 모델입니다. Pexa가 이미 실행 중이면 실행 중인 Pexa가 엽니다.</translation>
    </message>
    <message>
        <source>Unknown option &quot;%s&quot;.</source>
        <translation>알 수 없는 옵션 &quot;%s&quot; 입니다.</translation>
    </message>
    <message>
        <source>--simulator-time-scale needs a positive number, not &quot;%s&quot;.</source>
        <translation>--simulator-time-scale 에는 &quot;%s&quot; 가 아닌 양수가 필요합니다.</translation>
    </message>
    <message>
        <source>--screenshot needs a file name.</source>
        <translation>--screenshot 에는 파일 이름이 필요합니다.</translation>
    </message>
    <message>
        <source>--screenshot-delay needs milliseconds, not &quot;%s&quot;.</source>
        <translation>--screenshot-delay 에는 &quot;%s&quot; 가 아닌 밀리초 값이 필요합니다.</translation>
    </message>
    <message>
        <source>Only one file can be opened at start-up.</source>
        <translation>시작할 때는 파일을 하나만 열 수 있습니다.</translation>
    </message>
    <message>
        <source>--quit-after-screenshot needs --screenshot FILE.</source>
        <translation>--quit-after-screenshot 에는 --screenshot FILE 이 필요합니다.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>line %s: %s</source>
        <translation>%s번째 줄: %s</translation>
    </message>
    <message>
        <source>The slicer&apos;s G-code cannot be read.</source>
        <translation>슬라이서의 G-code를 읽을 수 없습니다.</translation>
    </message>
    <message>
        <source>The sliced job has no layers, so nothing would be printed. Check the layer height and that the models stand on the stage.</source>
        <translation>슬라이스된 작업에 레이어가 없어 아무것도 출력되지 않습니다. 레이어 높이와 모델이 스테이지 위에 놓여 있는지 확인하십시오.</translation>
    </message>
    <message>
        <source>The sliced job holds a value that is not a finite number (%s).</source>
        <translation>슬라이스된 작업에 유한한 숫자가 아닌 값이 있습니다 (%s).</translation>
    </message>
    <message>
        <source>The sliced job moves off the 140 x 140 mm stage (%s). Check the skirt, raft and placement settings.</source>
        <translation>슬라이스된 작업이 140 x 140 mm 스테이지 밖으로 이동합니다 (%s). 스커트, 라프트, 배치 설정을 확인하십시오.</translation>
    </message>
    <message>
        <source>the link points nowhere</source>
        <translation>링크가 가리키는 파일이 없습니다</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>폴더입니다</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>읽을 수 없습니다</translation>
    </message>
    <message>
        <source>The settings profile %s cannot be read (%s). Pexa uses the default settings and leaves the file as it is.</source>
        <translation>설정 파일 %s을(를) 읽을 수 없습니다 (%s). Pexa는 기본 설정을 사용하며 파일은 그대로 둡니다.</translation>
    </message>
    <message>
        <source>The settings profile %s holds no settings Pexa can read. Pexa uses the default settings and leaves the file as it is.</source>
        <translation>설정 파일 %s에 Pexa가 읽을 수 있는 설정이 없습니다. Pexa는 기본 설정을 사용하며 파일은 그대로 둡니다.</translation>
    </message>
    <message>
        <source> and %s more</source>
        <translation> 외 %s개</translation>
    </message>
    <message>
        <source>The settings profile %s lacks these settings: %s. Their default values are used and the file is left as it is.</source>
        <translation>설정 파일 %s에 다음 설정이 없습니다: %s. 해당 설정은 기본값을 사용하며 파일은 그대로 둡니다.</translation>
    </message>
    <message>
        <source>The profile setting %s (section %s) is &quot;%s&quot;: it must be a whole number from %s to %s.</source>
        <translation>설정 %s (섹션 %s)의 값이 &quot;%s&quot;입니다: 값은 %s부터 %s까지의 정수여야 합니다.</translation>
    </message>
    <message>
        <source>The slicer program %s was not found beside Pexa or on the PATH. Install Pexa with its slicer bridge and the cura-engine package.</source>
        <translation>슬라이서 프로그램 %s을(를) Pexa 옆이나 PATH에서 찾을 수 없습니다. 슬라이서 브리지가 포함된 Pexa와 cura-engine 패키지를 설치하십시오.</translation>
    </message>
    <message>
        <source>The slicer program %s could not be started: %s</source>
        <translation>슬라이서 프로그램 %s을(를) 시작할 수 없습니다: %s</translation>
    </message>
    <message>
        <source>Slicing was canceled.</source>
        <translation>슬라이싱이 취소되었습니다.</translation>
    </message>
    <message>
        <source>The slicer did not finish within %s seconds and was stopped.</source>
        <translation>슬라이서가 %s초 안에 끝나지 않아 중지되었습니다.</translation>
    </message>
    <message>
        <source>Cannot create the folder %s</source>
        <translation>%s 폴더를 만들 수 없습니다</translation>
    </message>
    <message>
        <source>Cannot read the folder %s</source>
        <translation>%s 폴더를 읽을 수 없습니다</translation>
    </message>
    <message>
        <source>The working folder %s is not a plain folder.</source>
        <translation>작업 폴더 %s은(는) 일반 폴더가 아닙니다.</translation>
    </message>
    <message>
        <source>The working folder %s belongs to another user.</source>
        <translation>작업 폴더 %s은(는) 다른 사용자의 것입니다.</translation>
    </message>
    <message>
        <source>The print job could not be started: the printer did not accept it. The print was canceled.</source>
        <translation>출력 작업을 시작할 수 없습니다: 프린터가 작업을 받지 않았습니다. 출력이 취소되었습니다.</translation>
    </message>
    <message>
        <source>The print job could not be started: its G-code file is missing. The print was canceled.</source>
        <translation>출력 작업을 시작할 수 없습니다: G-code 파일이 없습니다. 출력이 취소되었습니다.</translation>
    </message>
    <message>
        <source>The printer&apos;s port %s cannot be opened: permission denied.</source>
        <translation>프린터 포트 %s을(를) 열 수 없습니다: 권한이 없습니다.</translation>
    </message>
    <message>
        <source>The printer&apos;s port %s cannot be opened: permission denied. It belongs to the group &quot;%s&quot;: join that group and log in again.</source>
        <translation>프린터 포트 %s을(를) 열 수 없습니다: 권한이 없습니다. 이 포트는 &quot;%s&quot; 그룹에 속합니다. 그 그룹에 가입한 뒤 다시 로그인하십시오.</translation>
    </message>
    <message>
        <source>The printer&apos;s port %s is in use by another program.</source>
        <translation>프린터 포트 %s을(를) 다른 프로그램이 사용하고 있습니다.</translation>
    </message>
    <message>
        <source>The printer&apos;s port %s has gone away.</source>
        <translation>프린터 포트 %s이(가) 사라졌습니다.</translation>
    </message>
    <message>
        <source>The printer&apos;s port %s cannot be opened: %s</source>
        <translation>프린터 포트 %s을(를) 열 수 없습니다: %s</translation>
    </message>
    <message>
        <source>On</source>
        <translation>켜짐</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>꺼짐</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>보통</translation>
    </message>
    <message>
        <source>High</source>
        <translation>빠름</translation>
    </message>
    <message>
        <source>The filament settings of the printer will be changed to PLA. Do you want to print?</source>
        <translation>프린터의 필라멘트 설정이 PLA로 바뀝니다. 출력하시겠습니까?</translation>
    </message>
    <message>
        <source>The filament settings of the printer will be changed to wood. Do you want to print?</source>
        <translation>프린터의 필라멘트 설정이 우드로 바뀝니다. 출력하시겠습니까?</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>저장</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>편집</translation>
    </message>
    <message>
        <source>Smart mode</source>
        <translation>스마트 모드</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>출력</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>도움말</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>설정</translation>
    </message>
    <message>
        <source>Load filament</source>
        <translation>필라멘트 넣기</translation>
    </message>
    <message>
        <source>Unload filament</source>
        <translation>필라멘트 빼기</translation>
    </message>
    <message>
        <source>Test print</source>
        <translation>테스트 출력</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>실행 취소</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>다시 실행</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>일시정지</translation>
    </message>
    <message>
        <source>View presets</source>
        <translation>보기 방향</translation>
    </message>
    <message>
        <source>View preset 0</source>
        <translation>보기 방향 0: 비스듬히</translation>
    </message>
    <message>
        <source>View preset 1</source>
        <translation>보기 방향 1: 앞</translation>
    </message>
    <message>
        <source>View preset 2</source>
        <translation>보기 방향 2: 뒤</translation>
    </message>
    <message>
        <source>View preset 3</source>
        <translation>보기 방향 3: 오른쪽</translation>
    </message>
    <message>
        <source>View preset 4</source>
        <translation>보기 방향 4: 왼쪽</translation>
    </message>
    <message>
        <source>View preset 5</source>
        <translation>보기 방향 5: 위</translation>
    </message>
    <message>
        <source>View preset 6</source>
        <translation>보기 방향 6: 아래</translation>
    </message>
    <message>
        <source>PLA</source>
        <translation>PLA</translation>
    </message>
    <message>
        <source>Wood</source>
        <translation>우드</translation>
    </message>
    <message>
        <source>Not Connected</source>
        <translation>연결되지 않음</translation>
    </message>
    <message>
        <source>No model for save on the stage.</source>
        <translation>저장할 모델이 스테이지에 없습니다.</translation>
    </message>
    <message>
        <source>The model you want to save is out of printable area.
Output in this location may not be successful.
Are you sure you want to continue?</source>
        <translation>저장하려는 모델이 출력 가능 영역을 벗어났습니다.
이 위치에서는 출력이 실패할 수 있습니다.
계속하시겠습니까?</translation>
    </message>
    <message>
        <source>Select the model you want to edit.</source>
        <translation>편집할 모델을 선택하세요.</translation>
    </message>
    <message>
        <source>Cannot find a model to print.</source>
        <translation>출력할 모델을 찾을 수 없습니다.</translation>
    </message>
    <message>
        <source>Out of printable area. Move the model onto the stage.</source>
        <translation>출력 가능 영역을 벗어났습니다. 모델을 스테이지 위로 옮기세요.</translation>
    </message>
    <message>
        <source>The models are overlapping.
Overlapping models may not be printed successfully.
Are you sure you want to progress printing?</source>
        <translation>모델이 겹쳐 있습니다.
겹친 모델은 제대로 출력되지 않을 수 있습니다.
출력을 진행하시겠습니까?</translation>
    </message>
    <message>
        <source>※ While printing, only press [Pause] if it is necessary to change the cartridge.
Pressing [Pause] while printing may result in output errors.
Note that printing will be cancelled if it is not resumed within 10 minutes.
Are you sure you want to select [Pause]?</source>
        <translation>※ 출력 중에는 카트리지를 교체해야 할 때만 [일시정지]를 누르세요.
출력 중 [일시정지]를 누르면 출력 오류가 생길 수 있습니다.
10분 안에 다시 시작하지 않으면 출력이 취소됩니다.
[일시정지]를 선택하시겠습니까?</translation>
    </message>
    <message>
        <source>It has restarted.</source>
        <translation>다시 시작되었습니다.</translation>
    </message>
    <message>
        <source>Output is being tested...</source>
        <translation>출력을 테스트하는 중입니다...</translation>
    </message>
    <message>
        <source>Load the filament into the nozzle.
Insert the filament to the nozzle unit and click the &quot;OK&quot; button.</source>
        <translation>필라멘트를 노즐에 넣습니다.
필라멘트를 노즐 유닛에 꽂고 &quot;확인&quot; 버튼을 누르세요.</translation>
    </message>
    <message>
        <source>Unload the filament from the nozzle.
Click the &quot;OK&quot; button.</source>
        <translation>노즐에서 필라멘트를 뺍니다.
&quot;확인&quot; 버튼을 누르세요.</translation>
    </message>
    <message>
        <source>Test Print is not available during printing.</source>
        <translation>출력 중에는 테스트 출력을 할 수 없습니다.</translation>
    </message>
    <message>
        <source>The test model could not be loaded.</source>
        <translation>테스트 모델을 불러올 수 없습니다.</translation>
    </message>
    <message>
        <source>Perform a test print.
Click the &quot;OK&quot; button.</source>
        <translation>테스트 출력을 합니다.
&quot;확인&quot; 버튼을 누르세요.</translation>
    </message>
    <message>
        <source>Printing is in progress.</source>
        <translation>출력 중입니다.</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>보정</translation>
    </message>
    <message>
        <source>The nozzle movement has been completed. Adjust the calibration.</source>
        <translation>노즐 이동이 끝났습니다. 보정을 조정하세요.</translation>
    </message>
    <message>
        <source>Nozzle calibration is unavailable while printer is running.</source>
        <translation>프린터가 작동 중일 때는 노즐 보정을 할 수 없습니다.</translation>
    </message>
    <message>
        <source>Currently paused. About %d minutes left.</source>
        <translation>일시정지 중입니다. 약 %d분 남았습니다.</translation>
    </message>
    <message>
        <source>Select a model to edit.</source>
        <translation>편집할 모델을 선택하세요.</translation>
    </message>
    <message>
        <source>Printing settings</source>
        <translation>출력 설정</translation>
    </message>
    <message>
        <source>Version Info</source>
        <translation>버전 정보</translation>
    </message>
    <message>
        <source>Filament Info</source>
        <translation>필라멘트 정보</translation>
    </message>
    <message>
        <source>Software : </source>
        <translation>소프트웨어 : </translation>
    </message>
    <message>
        <source>Software filament</source>
        <translation>소프트웨어 필라멘트</translation>
    </message>
    <message>
        <source>Printer : </source>
        <translation>프린터 : </translation>
    </message>
    <message>
        <source>Printer filament</source>
        <translation>프린터 필라멘트</translation>
    </message>
    <message>
        <source>Filament settings</source>
        <translation>필라멘트 설정</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>3D view</source>
        <translation>3D 보기</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>다시 시작</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>잘라내기</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>복사</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>붙여넣기</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>서포트</translation>
    </message>
    <message>
        <source>Raft</source>
        <translation>라프트</translation>
    </message>
    <message>
        <source>Safe Mode</source>
        <translation>안전 모드</translation>
    </message>
    <message>
        <source>Print Speed</source>
        <translation>출력 속도</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>채우기</translation>
    </message>
    <message>
        <source>It exceeds the range.</source>
        <translation>범위를 벗어났습니다.</translation>
    </message>
    <message>
        <source>Enter an integer.</source>
        <translation>정수를 입력하세요.</translation>
    </message>
    <message>
        <source>Do you want to save the change?</source>
        <translation>변경 사항을 저장하시겠습니까?</translation>
    </message>
    <message>
        <source>The modified calibration has not been applied. Would you like to apply it?</source>
        <translation>수정한 보정값이 적용되지 않았습니다. 적용하시겠습니까?</translation>
    </message>
</context>
<context>
    <name>SimulatorLauncher</name>
    <message>
        <source>The printer simulator %1 was not found.</source>
        <translation>프린터 시뮬레이터 %1을(를) 찾을 수 없습니다.</translation>
    </message>
    <message>
        <source>The printer simulator did not start: %1</source>
        <translation>프린터 시뮬레이터가 시작되지 않았습니다: %1</translation>
    </message>
    <message>
        <source>The printer simulator did not publish its device.</source>
        <translation>프린터 시뮬레이터가 장치를 알리지 않았습니다.</translation>
    </message>
</context>
<context>
    <name>StatusPanel</name>
    <message>
        <source>Status panel</source>
        <translation>상태 패널</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>진행률</translation>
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
        <translation>안전 모드 : </translation>
    </message>
    <message>
        <source>Safe Mode</source>
        <translation>안전 모드</translation>
    </message>
    <message>
        <source>Safe Mode value</source>
        <translation>안전 모드 값</translation>
    </message>
    <message>
        <source>Filament : </source>
        <translation>필라멘트 : </translation>
    </message>
    <message>
        <source>Filament</source>
        <translation>필라멘트</translation>
    </message>
    <message>
        <source>Filament value</source>
        <translation>필라멘트 값</translation>
    </message>
    <message>
        <source>Exp.Time :</source>
        <translation>예상 시간 :</translation>
    </message>
    <message>
        <source>Exp.Time</source>
        <translation>예상 시간</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source> min</source>
        <translation> 분</translation>
    </message>
    <message>
        <source>Exp.Time value</source>
        <translation>예상 시간 값</translation>
    </message>
    <message>
        <source>Exp.Weight :</source>
        <translation>예상 무게 :</translation>
    </message>
    <message>
        <source>Exp.Weight</source>
        <translation>예상 무게</translation>
    </message>
    <message>
        <source>0 g</source>
        <translation>0 g</translation>
    </message>
    <message>
        <source>Exp.Weight value</source>
        <translation>예상 무게 값</translation>
    </message>
    <message>
        <source>Size :</source>
        <translation>크기 :</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>크기</translation>
    </message>
    <message>
        <source>0 mm</source>
        <translation>0 mm</translation>
    </message>
    <message>
        <source>Size value</source>
        <translation>크기 값</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>정보</translation>
    </message>
</context>
<context>
    <name>kvTabCtrl</name>
    <message>
        <source>Position</source>
        <translation>위치</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>크기</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>회전</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>색상</translation>
    </message>
    <message>
        <source>Edit pages</source>
        <translation>편집 페이지</translation>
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
        <translation>정보</translation>
    </message>
    <message>
        <source>Program name</source>
        <translation>프로그램 이름</translation>
    </message>
    <message>
        <source>Software version</source>
        <translation>소프트웨어 버전</translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>펌웨어 버전</translation>
    </message>
    <message>
        <source>Time : </source>
        <translation>시간 : </translation>
    </message>
    <message>
        <source>Copyright (C) Pexa. All rights reserved.</source>
        <translation>Copyright (C) Pexa. 모든 권리 보유.</translation>
    </message>
    <message>
        <source>Legal notice</source>
        <translation>법적 고지</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>홈페이지</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
</context>
<context>
    <name>tolkaEditDialog</name>
    <message>
        <source>EDIT</source>
        <translation>편집</translation>
    </message>
    <message>
        <source>default</source>
        <translation>기본값</translation>
    </message>
    <message>
        <source>Restore the models</source>
        <translation>모델 되돌리기</translation>
    </message>
</context>
<context>
    <name>tolkaEditTab1</name>
    <message>
        <source>Calibration</source>
        <translation>보정</translation>
    </message>
    <message>
        <source>Nozzle calibration picture</source>
        <translation>노즐 보정 그림</translation>
    </message>
    <message>
        <source>Press Next to move the nozzle to the next of four points, then adjust the nozzle height there.</source>
        <translation>다음을 누르면 노즐이 네 지점 중 다음 지점으로 이동합니다. 그 지점에서 노즐 높이를 조절하세요.</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>다음</translation>
    </message>
    <message>
        <source>Next calibration step</source>
        <translation>다음 보정 단계</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>도움말</translation>
    </message>
    <message>
        <source>Calibration help</source>
        <translation>보정 도움말</translation>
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
        <translation>위치 X 슬라이더</translation>
    </message>
    <message>
        <source>Position Y slider</source>
        <translation>위치 Y 슬라이더</translation>
    </message>
    <message>
        <source>Position X in mm</source>
        <translation>위치 X (mm)</translation>
    </message>
    <message>
        <source>Position Y in mm</source>
        <translation>위치 Y (mm)</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>Position X in inches</source>
        <translation>위치 X (인치)</translation>
    </message>
    <message>
        <source>Position Y in inches</source>
        <translation>위치 Y (인치)</translation>
    </message>
    <message>
        <source>inch</source>
        <translation>인치</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>적용</translation>
    </message>
    <message>
        <source>Apply the position</source>
        <translation>위치 적용</translation>
    </message>
    <message>
        <source>Restore the position</source>
        <translation>위치 되돌리기</translation>
    </message>
</context>
<context>
    <name>tolkaEditTab3</name>
    <message>
        <source>Size slider</source>
        <translation>크기 슬라이더</translation>
    </message>
    <message>
        <source>Size in percent</source>
        <translation>크기 (%)</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>크기</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>적용</translation>
    </message>
    <message>
        <source>Apply the size</source>
        <translation>크기 적용</translation>
    </message>
    <message>
        <source>Restore the size</source>
        <translation>크기 되돌리기</translation>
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
        <translation>X축 회전 다이얼</translation>
    </message>
    <message>
        <source>Rotation Y dial</source>
        <translation>Y축 회전 다이얼</translation>
    </message>
    <message>
        <source>Rotation Z dial</source>
        <translation>Z축 회전 다이얼</translation>
    </message>
    <message>
        <source>Rotation X in degrees</source>
        <translation>X축 회전 (도)</translation>
    </message>
    <message>
        <source>Rotation Y in degrees</source>
        <translation>Y축 회전 (도)</translation>
    </message>
    <message>
        <source>Rotation Z in degrees</source>
        <translation>Z축 회전 (도)</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>적용</translation>
    </message>
    <message>
        <source>Apply the rotation</source>
        <translation>회전 적용</translation>
    </message>
    <message>
        <source>Restore the rotation</source>
        <translation>회전 되돌리기</translation>
    </message>
</context>
<context>
    <name>tolkaEditTab5</name>
    <message>
        <source>Colour %1</source>
        <translation>색상 %1</translation>
    </message>
    <message>
        <source>Current colour</source>
        <translation>현재 색상</translation>
    </message>
    <message>
        <source>Only 3D Model</source>
        <translation>3D 모델만</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>적용</translation>
    </message>
    <message>
        <source>Apply the colour</source>
        <translation>색상 적용</translation>
    </message>
    <message>
        <source>Restore the colours</source>
        <translation>색상 되돌리기</translation>
    </message>
</context>
<context>
    <name>tolkaEditTab6</name>
    <message>
        <source>Auto Calibration</source>
        <translation>자동 보정</translation>
    </message>
    <message>
        <source>Raise the offset by 0.1 mm</source>
        <translation>오프셋 0.1 mm 올리기</translation>
    </message>
    <message>
        <source>Lower the offset by 0.1 mm</source>
        <translation>오프셋 0.1 mm 내리기</translation>
    </message>
    <message>
        <source>Raise the offset by 0.05 mm</source>
        <translation>오프셋 0.05 mm 올리기</translation>
    </message>
    <message>
        <source>Lower the offset by 0.05 mm</source>
        <translation>오프셋 0.05 mm 내리기</translation>
    </message>
    <message>
        <source>Height offset in mm</source>
        <translation>높이 오프셋 (mm)</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>Store</source>
        <translation>저장</translation>
    </message>
    <message>
        <source>Store the offset in the printer</source>
        <translation>오프셋을 프린터에 저장</translation>
    </message>
</context>
<context>
    <name>tolkaPrintDialog</name>
    <message>
        <source>SETTING</source>
        <translation>설정</translation>
    </message>
    <message>
        <source>On</source>
        <translation>켜기</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>끄기</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>단위</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>inch</source>
        <translation>인치</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>서포트</translation>
    </message>
    <message>
        <source>Raft</source>
        <translation>라프트</translation>
    </message>
    <message>
        <source>Safe Mode</source>
        <translation>안전 모드</translation>
    </message>
    <message>
        <source>Print Speed</source>
        <translation>출력 속도</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>보통</translation>
    </message>
    <message>
        <source>High</source>
        <translation>빠름</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>채움</translation>
    </message>
    <message>
        <source>Filament settings</source>
        <translation>필라멘트 설정</translation>
    </message>
    <message>
        <source>PLA</source>
        <translation>PLA</translation>
    </message>
    <message>
        <source>Wood</source>
        <translation>우드</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>정보</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>보정</translation>
    </message>
    <message>
        <source>Auto Calibration</source>
        <translation>자동 보정</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
</TS>
